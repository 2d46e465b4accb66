/*
 * Keeps one table of the composing line's commands, giving each its object name, menu words, key
 * and optional mouse gesture, and formats a command's key and gesture for display. Both functions
 * are stateless, and the label is built from the table's record, so a key changed in the switch
 * changes the label too.
 */
#include "composecommands.h"

#include <QStringList>

ComposeCommandInfo ComposeCommandOf(ComposeCommand command)
{
    switch (command) {
    case ComposeCommand::AddGlyph:
        return {"addToLine", QStringLiteral("文字列に追加"), QKeySequence(QStringLiteral("Ctrl+J")),
                QStringLiteral("中クリック")};
    case ComposeCommand::InsertLine:
        return {"insertLine", QStringLiteral("文字列を前のウィンドウに貼り付け"), QKeySequence(QStringLiteral("Ctrl+Shift+J")), {}};
    case ComposeCommand::ShowHistory:
        return {"showHistory", QStringLiteral("最近使った文字・固定した文字"), QKeySequence(QStringLiteral("Ctrl+H")), {}};
    case ComposeCommand::PinGlyph:
        return {"pinGlyph", QStringLiteral("この字形を固定 (履歴に残す)"), QKeySequence(QStringLiteral("Ctrl+Shift+H")), {}};
    case ComposeCommand::CopyLine:
        return {"copyLine", QStringLiteral("文字列をコピー"), QKeySequence(QKeySequence::Copy), {}};
    case ComposeCommand::CopyLineReferences:
        return {"copyLineReferences", QStringLiteral("文字列を &#x…; 形式でコピー"), QKeySequence(QStringLiteral("Ctrl+Shift+C")), {}};
    }
    // Reached only by a value outside the enum: the name is then a null pointer and the key empty.
    return {};
}

QString ComposeKeyLabel(ComposeCommand command)
{
    const ComposeCommandInfo c = ComposeCommandOf(command);
    QStringList parts;
    if (!c.key.isEmpty())
        parts << c.key.toString(QKeySequence::NativeText);
    if (!c.gesture.isEmpty())
        parts << c.gesture;
    // An absent part leaves no stray comma: InsertLine has no gesture and gives its key alone.
    return parts.join(QStringLiteral(", "));
}
