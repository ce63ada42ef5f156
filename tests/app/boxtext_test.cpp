// A box that names a folder or a command keeps each on one line whatever the box's width:
// a path broken at a hyphen or a "/" reads as two, and is typed wrong.
#include <platform/ui/dialogpresenter.h>

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// The same message is checked twice: laid out directly from boxText's HTML at fixed widths, then
// read back from the label of a box that is really shown. The path stands on two lines of its own
// and once more inside the command, and its hyphens and slashes are places where a line could
// break.
const QString s_path = QStringLiteral("/home/jan-kowalski/Dokumenty/tylko-odczyt/Selvantor");
const QString s_command = QStringLiteral("setfacl -m u:jan-kowalski:rwx ") + s_path;
const QString s_text = QStringLiteral("Program nie może zapisywać danych w folderze:\n") + s_path
        + QStringLiteral("\n\nUżytkownik jan-kowalski nie ma prawa zapisu w folderze:\n")
        + s_path + QStringLiteral("\nProszę nadać mu to prawo, na przykład poleceniem:\n")
        + s_command
        + QStringLiteral("\nalbo wskazać w zmiennej środowiskowej PUBLIC folder, w którym może "
                         "zapisywać, a następnie ponownie uruchomić program.");

// The lines the text is laid out in at the width.
QStringList laidOutLines(const QString &html, const QFont &font, int width)
{
    QTextDocument document;
    document.setDefaultFont(font);
    document.setHtml(html);
    document.setTextWidth(width);
    // The layout is done lazily; asking for the size forces it, otherwise the blocks below could
    // still report no lines.
    document.documentLayout()->documentSize();
    QStringList lines;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const QTextLayout *layout = block.layout();
        for (int i = 0; i < layout->lineCount(); ++i) {
            const QTextLine line = layout->lineAt(i);
            // A line's start counts from its own block's text. Trimming drops the space left at a
            // wrap point, so whole lines can be compared for equality.
            lines << block.text().mid(line.textStart(), line.textLength()).trimmed();
        }
    }
    return lines;
}

} // namespace

TEST(BoxText, APathAndACommandStayWholeAtEveryWidthAndTheSentencesStillWrap)
{
    // At 120 the 51-character path cannot fit, so it has to run past the width instead of
    // breaking.
    for (int width : {120, 250, 400, 700}) {
        SCOPED_TRACE(width);
        const QStringList lines = laidOutLines(boxText(s_text), QApplication::font(), width);
        // Only whole lines equal to the path count, so the command that ends in it adds nothing: 2
        // here, 1 below.
        EXPECT_EQ(lines.count(s_path), 2) << lines.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(lines.count(s_command), 1) << lines.join(QLatin1Char('|')).toStdString();
        // Without this check, text that never wrapped at all would pass the counts above.
        if (width < 400) {
            EXPECT_FALSE(lines.contains(QStringLiteral(
                    "albo wskazać w zmiennej środowiskowej PUBLIC folder, w którym może "
                    "zapisywać, a następnie ponownie uruchomić program.")));
        }
    }
}

TEST(BoxText, TheRealBoxShowsTheTextWithItsPathsWholeAndCopiesItPlain)
{
    QString shown;
    // Queued before present(), which blocks while the box is open; the box's own event loop then
    // runs this.
    QTimer::singleShot(0, [&shown] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        // Qt's own object name for the text label inside a QMessageBox.
        auto *label = box->findChild<QLabel *>(QStringLiteral("qt_msgbox_label"));
        ASSERT_NE(label, nullptr);
        QTextDocument document;
        document.setHtml(label->text());
        // The blank line between paragraphs comes back holding one space, hence the replacement in
        // the final comparison.
        shown = document.toPlainText();
        EXPECT_EQ(laidOutLines(label->text(), label->font(), label->width()).count(s_command), 1);
        // Closing the box lets present() return, so the comparison runs after shown is filled.
        box->accept();
    });
    MessageRequest request;
    request.icon = MessageIcon::Error;
    request.caption = QStringLiteral("Błąd aplikacji!");
    request.text = s_text;
    DialogPresenter().present(request);
    // What the user selects and copies is the text itself, the command typed as shown.
    EXPECT_EQ(shown.replace(QChar::Nbsp, QLatin1Char(' ')),
              QString(s_text).replace(QStringLiteral("\n\n"), QStringLiteral("\n \n")));
}
