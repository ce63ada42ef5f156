/*
 * Builds a fixed help window with numbered steps for setting up two cloud folders, and opens the
 * pages it links to. Small helpers make the bold headings, the links and the rows that join a step
 * with its link; the constructor stacks them from top to bottom and centres the window. Nothing is
 * read back from the window, so showCloudInfo just runs it until it is closed.
 */
#include "tformcloudinfo.h"

#include <frame/shellhelpers.h>

#include <QFont>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>

namespace {

// Stored without a scheme, since the same text is shown to the user and handed to openWebPage.
const char dropboxHome[] = "www.dropbox.com";
const char dropboxInstaller[] = "www.dropbox.com/install";
const char googleSignUp[] = "accounts.google.com/signup";
const char googleDrive[] = "www.google.com/drive/";

// A pixelSize of 0 keeps the label's default size. The label has no parent yet; it gets one when
// its layout is installed in a window, and the same holds for the other helpers.
QLabel *boldLabel(const QString &text, int pixelSize = 0)
{
    auto *label = new QLabel(text);
    QFont font = label->font();
    font.setBold(true);
    if (pixelSize > 0)
        font.setPixelSize(pixelSize);
    label->setFont(font);
    return label;
}

// A blue underlined address; a click opens the page.
QLabel *linkLabel(const char *name, const char *address)
{
    const QString text = QString::fromLatin1(address);
    auto *label = new QLabel(QStringLiteral("<a href=\"%1\" style=\"color: blue;\">%1</a>")
                                     .arg(text.toHtmlEscaped()));
    label->setObjectName(QLatin1String(name));
    label->setTextFormat(Qt::RichText);
    label->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    label->setCursor(Qt::PointingHandCursor);
    // The label does not open links by itself, it emits linkActivated. The handler ignores the
    // signal's argument and uses its own copy of the unescaped address. The label is also the
    // context object, so the connection ends with it.
    QObject::connect(label, &QLabel::linkActivated, label,
                     [text](const QString &) { openWebPage(text); });
    return label;
}

// A step text followed by a link on the same line.
QWidget *stepWithLink(const QString &text, const char *name, const char *address)
{
    auto *row = new QWidget;
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    // A text that ends in a space already has its gap: "1. Załóż konto na stronie " gets 0 pixels,
    // while "2. Dołącz do konta Google Drive" gets 4.
    layout->setSpacing(text.endsWith(QLatin1Char(' ')) ? 0 : 4);
    layout->addWidget(new QLabel(text));
    layout->addWidget(linkLabel(name, address));
    // Takes up the spare width, so the link stays next to the text.
    layout->addStretch();
    return row;
}

} // namespace

TFormCloadInfo::TFormCloadInfo(QWidget *owner, const QString &displayName)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                             | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("FormCloadInfo"));
    setWindowTitle(QStringLiteral("Konfiguracja danych w chmurze"));
    setFixedSize(416, 469);

    auto *layout = new QVBoxLayout(this);
    QLabel *name = boldLabel(displayName, 16);
    name->setObjectName(QStringLiteral("lblName"));
    layout->addWidget(name);
    layout->addWidget(boldLabel(QStringLiteral("Konfiguracja danych w chumurze")));
    layout->addSpacing(8);

    layout->addWidget(boldLabel(QStringLiteral("Dropbox")));
    layout->addWidget(stepWithLink(QStringLiteral("1. Załóż konto na stronie "), "lblDropboxHome",
                                   dropboxHome));
    layout->addWidget(new QLabel(QStringLiteral("2. Pobierz i zainstaluj aplikację Dropbox")));
    layout->addWidget(linkLabel("lblDropboxInstall", dropboxInstaller));
    layout->addWidget(new QLabel(QStringLiteral("3. W programie ") + displayName
                                 + QStringLiteral(" zaznacz opcję Dropbox")));
    layout->addWidget(new QLabel(QStringLiteral("4. Podaj ścieżkę do folderu Dropbox  na dysku")));
    layout->addWidget(new QLabel(
            QStringLiteral("5. Wybierz częstotliwość  tworzenia kopii bazy w chmurze")));
    layout->addSpacing(8);

    layout->addWidget(boldLabel(QStringLiteral("Google Drive")));
    layout->addWidget(stepWithLink(QStringLiteral("1. Załóż konto na stronie "), "lblGoogleSignUp",
                                   googleSignUp));
    layout->addWidget(stepWithLink(QStringLiteral("2. Dołącz do konta Google Drive"),
                                   "lblGoogleDrive", googleDrive));
    layout->addWidget(new QLabel(QStringLiteral("3. Pobierz i zainstaluj aplikację Google Drive")));
    layout->addWidget(new QLabel(QStringLiteral("(Ustawienia konta -> Pobierz dysk google)")));
    layout->addWidget(new QLabel(QStringLiteral("4. W programie ") + displayName
                                 + QStringLiteral(" zaznacz opcję Google Drive")));
    layout->addWidget(
            new QLabel(QStringLiteral("5. Podaj ścieżkę do folderu Google Drive  na dysku")));
    layout->addWidget(new QLabel(
            QStringLiteral("6. Wybierz częstotliwość  tworzenia kopii bazy w chmurze")));
    layout->addStretch();

    // Centres the window on the free area of the primary screen, whichever screen the owner is on.
    // It relies on setFixedSize above, because size() would otherwise not be final. In a free area
    // of 1920 by 1040 at the origin, the 416 by 469 window lands at 752, 285. Without a screen the
    // position is left to Qt.
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        QRect frame(QPoint(), size());
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
}

void showCloudInfo(QWidget *owner, const QString &displayName)
{
    // exec returns after the window is closed, so the dialog can live on the stack.
    TFormCloadInfo dialog(owner, displayName);
    dialog.exec();
}
