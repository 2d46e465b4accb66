#pragma once
// Open menus in the application's accessibility tree. Qt lists only its
// ordinary top-level windows under the application, so a screen reader
// walking the tree (AT-SPI) never finds a context menu on the screen.

// Installs the application's accessible object that also lists every
// visible menu; call before anything asks for the application's one.
void ListOpenMenusInAccessibilityTree();
