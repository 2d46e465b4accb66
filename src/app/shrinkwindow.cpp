/*
 * Lays out a form in the constructor and wires its two buttons; from then on everything runs in
 * convert(). That takes the text and the two choices from the widgets, passes them to ShrinkText
 * and spreads the result over the output box, the report table and the status line. The helpers
 * above the class turn code points, failure reasons and rankings into cell text. The loaded index
 * is the state kept between conversions, while the copy button is enabled only after a conversion
 * that gave a result.
 */
#include "shrinkwindow.h"

#include "database.h"
#include "labelstyle.h"
#include "shrinkmap.h"

#include <QClipboard>
#include <QComboBox>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <QToolButton>

namespace {
// Pads to at least four hex digits and lets longer values grow: 0x4E00 gives U+4E00, 0xE0100 gives
// U+E0100.
QString codeText(char32_t cp) { return QStringLiteral("U+%1").arg(uint(cp), 4, 16, QLatin1Char('0')).toUpper(); }

// The final return serves a value that matches none of the cases, so the last column of the report
// is never blank for an unresolved character.
QString reasonText(Unresolved u)
{
    switch (u) {
    case Unresolved::NoGlyph: return QStringLiteral("未解決：MJ 字形がない");
    case Unresolved::NoRow: return QStringLiteral("未解決：縮退マップに行がない");
    case Unresolved::NoTargetInTables: return QStringLiteral("未解決：選んだ表に変換先の文字集合に入る縮退先がない");
    case Unresolved::LoneSelector: return QStringLiteral("未解決：前に文字のない異体字セレクタ");
    case Unresolved::SelectorAfterNonIdeograph: return QStringLiteral("未解決：漢字でない文字の後の異体字セレクタ");
    case Unresolved::UnknownSequence: return QStringLiteral("未解決：この異体字セレクタの MJ 字形がない");
    }
    return QStringLiteral("未解決");
}

// A rank takes precedence over a hop count, and zero in both means neither is known to the row,
// giving an empty string. Rank 2 with 3 hops shows only the rank.
QString degree(const ShrinkRow &r)
{
    return r.rank ? QStringLiteral("順位 %1").arg(r.rank) : r.hops ? QStringLiteral("ホップ数 %1").arg(r.hops) : QString();
}
}

ShrinkWindow::ShrinkWindow(Database &db, QWidget *parent) : QWidget(parent, Qt::Window), db(db)
{
    setObjectName(QStringLiteral("ShrinkWindow"));
    setWindowTitle(QStringLiteral("縮退変換"));
    setFont(uiFont(12));
    resize(720, 560);
    auto *grid = new QGridLayout(this);

    targetChoice = new QComboBox(this);
    targetChoice->setObjectName(QStringLiteral("shrinkTarget"));
    // The item data, not the label or the position, is what convert() casts back to TargetKind, so
    // items may be reordered or reworded as long as each keeps its value.
    targetChoice->addItem(QStringLiteral("JIS X 0208"), int(TargetKind::X0208));
    targetChoice->addItem(QStringLiteral("JIS X 0213:2004"), int(TargetKind::X0213));
    targetChoice->addItem(QStringLiteral("UCS (異体字セレクタなし)"), int(TargetKind::Ucs));
    targetChoice->addItem(QStringLiteral("UCS BMP (異体字セレクタなし)"), int(TargetKind::UcsBmp));
    tableChoice = new QComboBox(this);
    tableChoice->setObjectName(QStringLiteral("shrinkTables"));
    // The data strings are input for ParseTableList. One that it rejects raises no error in
    // convert(), which then uses DefaultShrinkTables().
    tableChoice->addItem(QStringLiteral("典拠のある表 (関連字・類推を除く)"), QStringLiteral("default"));
    tableChoice->addItem(QStringLiteral("すべての表"), QStringLiteral("all"));
    tableChoice->addItem(QStringLiteral("戸籍統一文字情報を先に"), QStringLiteral("koseki,default"));
    auto *convertButton = new QToolButton(this);
    convertButton->setObjectName(QStringLiteral("shrinkConvert"));
    convertButton->setText(QStringLiteral("変換"));
    copyButton = new QToolButton(this);
    copyButton->setObjectName(QStringLiteral("shrinkCopy"));
    copyButton->setText(QStringLiteral("結果をコピー"));
    copyButton->setEnabled(false);

    input = new QPlainTextEdit(this);
    input->setObjectName(QStringLiteral("shrinkInput"));
    input->setPlaceholderText(QStringLiteral("変換する文 (異体字セレクタ付きも可)"));
    output = new QPlainTextEdit(this);
    output->setObjectName(QStringLiteral("shrinkOutput"));
    output->setReadOnly(true);
    for (QPlainTextEdit *e : {input, output}) {
        QFont f = e->font();
        f.setFamilies({QStringLiteral("IPAmj明朝")});
        f.setPixelSize(18);
        e->setFont(f);
    }
    status = new QLabel(this);
    status->setObjectName(QStringLiteral("shrinkStatus"));
    status->setWordWrap(true);
    // The ten columns are matched by position with the cells convert() builds: four common ones,
    // then six from either branch. A new column needs a header here and a cell in both branches.
    report = new QTableWidget(0, 10, this);
    report->setObjectName(QStringLiteral("shrinkReport"));
    report->setHorizontalHeaderLabels({QStringLiteral("行"), QStringLiteral("桁"), QStringLiteral("元の符号"),
                                       QStringLiteral("MJ 文字図形名"), QStringLiteral("縮退先"),
                                       QStringLiteral("符号位置"), QStringLiteral("JIS X 0213"), QStringLiteral("表"),
                                       QStringLiteral("順位・ホップ数"), QStringLiteral("ほかの候補・状態")});
    report->setEditTriggers(QAbstractItemView::NoEditTriggers);
    report->verticalHeader()->hide();
    report->horizontalHeader()->setStretchLastSection(true);

    grid->addWidget(new QLabel(QStringLiteral("変換先"), this), 0, 0);
    grid->addWidget(targetChoice, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("表"), this), 0, 2);
    grid->addWidget(tableChoice, 0, 3);
    grid->addWidget(convertButton, 0, 4);
    grid->addWidget(input, 1, 0, 1, 5);
    grid->addWidget(output, 2, 0, 1, 4);
    grid->addWidget(copyButton, 2, 4, Qt::AlignTop);
    grid->addWidget(status, 3, 0, 1, 5);
    grid->addWidget(report, 4, 0, 1, 5);
    grid->setRowStretch(1, 1);
    grid->setRowStretch(2, 1);
    grid->setRowStretch(4, 2);
    grid->setColumnStretch(3, 1);

    connect(convertButton, &QToolButton::clicked, this, &ShrinkWindow::convert);
    connect(copyButton, &QToolButton::clicked, this, [this] {
        QGuiApplication::clipboard()->setText(resultText());
        emit copied(resultText());
    });
}

QString ShrinkWindow::resultText() const { return output->toPlainText(); }

void ShrinkWindow::convert()
{
    // Clearing comes before anything that can return early, so a failed conversion never leaves an
    // older result beside its error message or open to copying.
    report->setRowCount(0);
    output->clear();
    copyButton->setEnabled(false);
    try {
        if (!hasShrinkMap(db)) {
            status->setText(QStringLiteral("このデータベースには MJ縮退マップがありません．セットアップのコマンドでデータベースを作り直してください．"));
            return;
        }
        // Loaded once and reused for the window's lifetime. If loading throws, index stays empty
        // and the next click tries again.
        if (!index)
            index = loadShrinkIndex(db);
    } catch (const DbError &e) {
        status->setText(e.message());
        return;
    }
    const TargetSet set(TargetKind(targetChoice->currentData().toInt()));
    const auto tables = ParseTableList(tableChoice->currentData().toString().toStdString()).value_or(DefaultShrinkTables());
    // The string_view handed to ShrinkText borrows these bytes, so they need a named variable that
    // outlives the call.
    const QByteArray text = input->toPlainText().toUtf8();
    const auto converted = ShrinkText(std::string_view(text.constData(), size_t(text.size())), *index, set, tables);
    // Must be tested before the std::get below, which would throw if the variant held InvalidUtf8.
    if (const auto *bad = std::get_if<InvalidUtf8>(&converted)) {
        status->setText(QStringLiteral("%1 行目のバイト %2 が UTF-8 ではありません").arg(bad->line).arg(bad->offset));
        return;
    }
    const ShrinkResult &r = std::get<ShrinkResult>(converted);
    output->setPlainText(QString::fromStdString(r.text));
    copyButton->setEnabled(true);
    int changed = 0, unresolved = 0;
    // The rows have to exist before the loop fills them, because setItem() does not add rows to a
    // table.
    report->setRowCount(int(r.rows.size()));
    for (int i = 0; i < int(r.rows.size()); ++i) {
        const ShrinkReportRow &row = r.rows[size_t(i)];
        // A selector of 0 means there was none. Base 0x8FBB with selector 0xE0100 reads "U+8FBB
        // U+E0100", without it just "U+8FBB"; an mj of 0 leaves its cell empty.
        QStringList cells{QString::number(row.line), QString::number(row.column),
                          row.selector ? codeText(row.base) + QLatin1Char(' ') + codeText(row.selector) : codeText(row.base),
                          row.mj ? MjCodeText(row.mj) : QString()};
        if (row.chosen) {
            ++changed;
            const ShrinkRow &c = *row.chosen;
            QStringList others;
            for (const ShrinkRow &o : row.others)
                others << QString::fromUcs4(&o.target, 1) + QLatin1Char(' ') + codeText(o.target) + QLatin1Char(' ')
                              + degree(o);
            // The length of 1 is needed because target is a single code point, not a terminated
            // string. The order follows the header labels, with the alternatives joined into the
            // last cell.
            cells << QString::fromUcs4(&c.target, 1) << codeText(c.target) << QString::fromStdString(JisCodeText(c.x0213))
                  << QString::fromUtf8(ShrinkTableName(c.table)) << degree(c) << others.join(QStringLiteral("，"));
        } else {
            // Five blank cells keep the reason under the last header, where a converted row lists
            // its other candidates.
            ++unresolved;
            cells << QString() << QString() << QString() << QString() << QString()
                  << reasonText(row.unresolved.value_or(Unresolved::NoGlyph));
        }
        for (int c = 0; c < cells.size(); ++c)
            report->setItem(i, c, new QTableWidgetItem(cells[c]));
    }
    // Both counts are of report rows, so a character reported twice counts twice. With 3 converted
    // and 1 unresolved the first form shows both numbers; with none unresolved the second says
    // that everything fits the target set.
    status->setText(unresolved ? QStringLiteral("縮退 %1 字，未解決 %2 字 (元のまま)").arg(changed).arg(unresolved)
                               : QStringLiteral("縮退 %1 字：すべての文字が変換先の文字集合に入ります").arg(changed));
}
