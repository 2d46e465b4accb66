# Run by writer_paste.sh inside LibreOffice's own Python (python3-uno): pastes
# the clipboard into a new Writer document through the Paste command, as a
# user's Ctrl+V does, and saves it as flat ODF text for the shell to read.
# usage: python3 writer_paste.py PORT OUTPUT.fodt
import sys
import time

import uno
from com.sun.star.beans import PropertyValue


def prop(name, value):
    p = PropertyValue()
    p.Name, p.Value = name, value
    return p


port, output = sys.argv[1], sys.argv[2]
local = uno.getComponentContext()
resolver = local.ServiceManager.createInstanceWithContext("com.sun.star.bridge.UnoUrlResolver", local)
context = None
for _ in range(120):  # soffice takes its time to listen; a minute at most
    try:
        context = resolver.resolve(f"uno:socket,host=localhost,port={port};urp;StarOffice.ComponentContext")
        break
    except Exception:
        time.sleep(0.5)
if context is None:
    sys.exit("LibreOffice did not answer")
smgr = context.ServiceManager
desktop = smgr.createInstanceWithContext("com.sun.star.frame.Desktop", context)
doc = desktop.loadComponentFromURL("private:factory/swriter", "_blank", 0, ())
dispatcher = smgr.createInstanceWithContext("com.sun.star.frame.DispatchHelper", context)
frame = doc.getCurrentController().getFrame()
dispatcher.executeDispatch(frame, ".uno:Paste", "", 0, ())
text = doc.getText().getString()
print("pasted:", " ".join(f"U+{ord(c):04X}" for c in text))
doc.storeToURL(uno.systemPathToFileUrl(output), (prop("FilterName", "OpenDocument Text Flat XML"),))
doc.close(True)
