/*
 * Turns a toolkit-neutral message request into a modal message box and the pressed button back
 * into a neutral answer. Text containing a slash first goes through boxText, which builds HTML one
 * paragraph per line; other text is handed over as it is. The call blocks until the user has
 * answered.
 */
#include "dialogpresenter.h"

#include <QMessageBox>
#include <QPushButton>

static QMessageBox::StandardButton standardButton(MessageAnswer answer)
{
    switch (answer) {
    case MessageAnswer::Ok: return QMessageBox::Ok;
    case MessageAnswer::Cancel: return QMessageBox::Cancel;
    case MessageAnswer::Yes: return QMessageBox::Yes;
    case MessageAnswer::No: return QMessageBox::No;
    }
    return QMessageBox::Ok;
}

QString boxText(const QString &plain)
{
    QString rich;
    // Empty parts are kept by the split, so blank lines between paragraphs survive.
    for (const QString &line : plain.split(QLatin1Char('\n'))) {
        // A line of its own that holds a path (a folder, a command) and is no sentence.
        const QString trimmed = line.trimmed();
        static const QString sentenceEnds = QStringLiteral(".:;,!?)");
        // The slash test comes first, so right(1) has a character to look at. "/srv/data-old"
        // stays whole, while "Saved in /srv/data." ends like a sentence and may wrap.
        const bool whole = trimmed.contains(QLatin1Char('/'))
                && !sentenceEnds.contains(trimmed.right(1));
        rich += whole ? QStringLiteral("<p style=\"margin:0; white-space:pre\">")
                      : QStringLiteral("<p style=\"margin:0\">");
        // Escaping keeps a "<" or "&" in the message from being read as markup.
        rich += line.isEmpty() ? QStringLiteral("&#160;") : line.toHtmlEscaped();
        rich += QStringLiteral("</p>");
    }
    return rich;
}

MessageAnswer DialogPresenter::present(const MessageRequest &request)
{
    QMessageBox box;
    box.setWindowModality(Qt::ApplicationModal);
    box.setWindowTitle(request.caption);
    // A path in the text stays whole on its line: the user reads and types it as one.
    if (request.text.contains(QLatin1Char('/'))) {
        box.setTextFormat(Qt::RichText);
        box.setText(boxText(request.text));
    } else {
        box.setText(request.text);
    }
    switch (request.icon) {
    case MessageIcon::None: box.setIcon(QMessageBox::NoIcon); break;
    case MessageIcon::Information: box.setIcon(QMessageBox::Information); break;
    case MessageIcon::Warning: box.setIcon(QMessageBox::Warning); break;
    case MessageIcon::Error: box.setIcon(QMessageBox::Critical); break;
    case MessageIcon::Question: box.setIcon(QMessageBox::Question); break;
    }
    QMessageBox::StandardButtons buttons;
    switch (request.buttons) {
    case MessageButtons::Ok: buttons = QMessageBox::Ok; break;
    case MessageButtons::OkCancel: buttons = QMessageBox::Ok | QMessageBox::Cancel; break;
    case MessageButtons::YesNo: buttons = QMessageBox::Yes | QMessageBox::No; break;
    case MessageButtons::YesNoCancel:
        buttons = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
        break;
    }
    box.setStandardButtons(buttons);
    // Must follow setStandardButtons: the box ignores a default button it does not hold.
    box.setDefaultButton(standardButton(request.defaultButton));

    // Escape or closing the window counts as Cancel where there is one, and as No for Yes/No.
    switch (box.exec()) {
    case QMessageBox::Yes: return MessageAnswer::Yes;
    case QMessageBox::No: return MessageAnswer::No;
    case QMessageBox::Cancel: return MessageAnswer::Cancel;
    default: return MessageAnswer::Ok;
    }
}
