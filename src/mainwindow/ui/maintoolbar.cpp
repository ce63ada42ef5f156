/*
 * Builds two groups of buttons, a vertical panel and a small corner row, from one factory that
 * names each button. Nothing is connected here: callers fetch a button by that name and attach the
 * action themselves. The panel's buttons have a height range instead of a fixed height, and the
 * layout picks a value in it according to the room available.
 */
#include "maintoolbar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// A button of the panel that asks for its designed height and takes less where the
// panel has less.
class PanelButton : public QToolButton
{
public:
    QSize sizeHint() const override
    {
        // A maximum that has been set serves as the wanted size, and an unset one falls back to
        // the usual hint. A button limited to 95 by 55 asks for exactly that.
        return QSize(maximumWidth() < QWIDGETSIZE_MAX ? maximumWidth() : QToolButton::sizeHint().width(),
                     maximumHeight() < QWIDGETSIZE_MAX ? maximumHeight()
                                                       : QToolButton::sizeHint().height());
    }
};

QToolButton *makeToolButton(const char *name, const QString &caption, const QString &hint)
{
    // Created without a parent; the layout it is added to hands it to the panel, which then owns
    // it.
    auto *button = new PanelButton;
    button->setObjectName(QLatin1String(name));
    button->setText(caption);
    button->setToolTip(hint);
    // A button without a caption is announced by its hint, so it still has a name for screen
    // readers.
    button->setAccessibleName(caption.isEmpty() ? hint : caption);
    button->setFocusPolicy(Qt::StrongFocus);
    return button;
}

} // namespace

MainToolbar::MainToolbar(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Panel4"));
    // The 95-pixel buttons plus the side margins of 1 each make 97. Change these numbers together.
    setFixedWidth(97);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(1, 2, 1, 2);
    layout->setSpacing(2);

    QToolButton *logo = addButton("Image1", QStringLiteral("Selvantor"),
                                  QStringLiteral("Nasza strona w internecie"), 95, 40);
    Q_UNUSED(logo)
    QToolButton *second = addButton("Image2", QStringLiteral("Quenlar"),
                                    QStringLiteral("Nasza strona w internecie"), 95, 40);
    // A hidden button takes no room in the layout, yet it can still be found by name and shown.
    second->hide();

    auto *history = new QHBoxLayout;
    history->setSpacing(1);
    QToolButton *back = makeToolButton("btnMainBack", QStringLiteral("◀"), QStringLiteral("Wstecz"));
    QToolButton *next = makeToolButton("btnMainNext", QStringLiteral("▶"), QStringLiteral("Dalej"));
    for (QToolButton *button : {back, next}) {
        // Two of 47 with the spacing of 1 fill the same 95 pixels as the buttons below.
        button->setFixedSize(47, 30);
        history->addWidget(button);
    }
    layout->addLayout(history);

    addButton("btnMainPolacz", QStringLiteral("Baza danych"), QStringLiteral("Połącz z bazą danych"));
    addButton("btnMainKoperty", QStringLiteral("Drukuj koperty"), QString());
    addButton("btnMainImport", QStringLiteral("Import danych"),
              QStringLiteral("Importuj archiwalne dane"));
    addButton("btnMainExport", QStringLiteral("Eksport danych"),
              QStringLiteral("Eksportuj dane do archiwum"));
    addButton("btnMainKalkulacje", QStringLiteral("Kalkulacje"), QString());
    addButton("btnMainNotes", QStringLiteral("Terminarz"), QString());
    addButton("btnMainPomoc", QStringLiteral("Pomoc"), QString());
    addButton("btnMainInfo", QStringLiteral("Info"), QString());
    // Takes up the spare height, which keeps the version label and the last button at the bottom.
    layout->addStretch(1);
    m_version = new QLabel;
    m_version->setObjectName(QStringLiteral("lblWerProgramu"));
    m_version->setAlignment(Qt::AlignCenter);
    // The panel's width is fixed, so a long version text has to wrap.
    m_version->setWordWrap(true);
    layout->addWidget(m_version);
    addButton("btnWyjscie", QStringLiteral("Wyjście"), QString());
}

// Appends to the panel's layout, so the layout must exist before the first call and the order of
// calls is the order from top to bottom.
QToolButton *MainToolbar::addButton(const char *name, const QString &caption,
                                    const QString &hint, int width, int height)
{
    QToolButton *button = makeToolButton(name, caption, hint);
    // The designed height where the window has it; a lower window (a small screen, a
    // large scale) lowers the buttons to their caption's line, so that "Wyjście" at the
    // bottom stays in sight.
    button->setFixedWidth(width);
    button->setMaximumHeight(height);
    // With a font 16 pixels high the minimum is 26, so a default button ranges from 26 to 55. A
    // very large font cannot push the minimum above the maximum.
    button->setMinimumHeight(std::min(height, button->fontMetrics().height() + 10));
    // Preferred lets the layout shrink the button below its hint, down to the minimum; a Fixed
    // height would not.
    button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    button->setAutoRaise(false);
    layout()->addWidget(button);
    return button;
}

QToolButton *MainToolbar::button(const char *name) const
{
    // Gives null when no button has the name, so a misspelt name shows up only at run time.
    return findChild<QToolButton *>(QLatin1String(name));
}

void MainToolbar::setVersionText(const QString &text)
{
    m_version->setText(text);
}

CornerButtons::CornerButtons(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("pnlCornerButtons"));
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 2, 0);
    layout->setSpacing(2);
    // The order of the entries is the order from left to right. SP_CustomBase marks an entry that
    // has a caption and no icon.
    const struct
    {
        const char *name, *caption, *hint;
        QStyle::StandardPixmap icon;
    } buttons[] = {
        {"btnJpk", "JPK", "Jednolity plik kontrolny", QStyle::SP_CustomBase},
        {"btnSklep", "", "Sklep internetowy Selvantor", QStyle::SP_DialogSaveButton},
        {"btnSugestie", "", "Sugestie dotyczące programu", QStyle::SP_MessageBoxInformation},
        {"btnWeb", "", "Harvona on-line", QStyle::SP_DriveNetIcon},
    };
    for (const auto &entry : buttons) {
        // The hints contain Polish letters, so they are decoded as UTF-8, not Latin-1.
        QToolButton *button = makeToolButton(entry.name, QString::fromUtf8(entry.caption),
                                             QString::fromUtf8(entry.hint));
        if (entry.icon != QStyle::SP_CustomBase)
            button->setIcon(style()->standardIcon(entry.icon));
        button->setFixedSize(30, 26);
        layout->addWidget(button);
    }
}

QToolButton *CornerButtons::button(const char *name) const
{
    return findChild<QToolButton *>(QLatin1String(name));
}
