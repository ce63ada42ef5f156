#include "issuingbuttons.h"

#include <frame/logging.h>
#include <issuing/controller/issuingactions.h>
#include <issuing/kinds/documentfactory.h>
#include <platform/messagepresenter.h>

#include <QCheckBox>
#include <QHBoxLayout>
#include <QPushButton>

#include <exception>

IssuingButtons::IssuingButtons(IssuingActions *actions, QWidget *parent)
    : QWidget(parent), m_actions(actions)
{
    setObjectName(QStringLiteral("pnlWystawPrzyciski"));
    auto *layout = new QHBoxLayout(this);
    // The page's own margins at the sides and below, none above.
    int left = 0, top = 0, right = 0, bottom = 0;
    layout->getContentsMargins(&left, &top, &right, &bottom);
    layout->setContentsMargins(left, 0, right, bottom);

    const auto addButton = [this, layout](const char *name, const QString &text,
                                          const QString &hint, const char *handler,
                                          std::function<void()> action) {
        auto *button = new QPushButton(text);
        button->setObjectName(QLatin1String(name));
        button->setToolTip(hint);
        // Enter presses the focused button, as Space does (the window is no dialog:
        // no button is pressed by an Enter meant for another control).
        button->setAutoDefault(true);
        // Taking the focus ends an open cell editor of the grid before the click runs.
        button->setFocusPolicy(Qt::StrongFocus);
        // A narrow window (a small screen, a large scale) narrows the buttons down to
        // their captions and the focus frame's padding, so that the row stays in sight.
        button->setMinimumWidth(button->fontMetrics().horizontalAdvance(text) + 24);
        button->setSizePolicy(QSizePolicy::Preferred, button->sizePolicy().verticalPolicy());
        connect(button, &QPushButton::clicked, this,
                [this, handler, action] { run(handler, action); });
        layout->addWidget(button);
    };
    addButton("btnNowa", QStringLiteral("Nowy"), QStringLiteral("Wystaw nową fakturę"),
              "btnNowaClick", [this] { m_actions->newDocument(); });
    addButton("btnZapisz", QStringLiteral("Zapisz"), QStringLiteral("Zapisz wystawioną fakturę"),
              "btnZapiszClick", [this] { m_actions->output(ActionSave); });
    addButton("btnPodglad", QStringLiteral("Podgląd"), QStringLiteral("Podgląd faktury"),
              "btnPodgladClick", [this] { m_actions->output(ActionPreview); });
    addButton("btnDrukujSmall", QStringLiteral("Druk"),
              QStringLiteral("Wydrukuj i zapisz fakturę"), "btnDrukujSmallClick",
              [this] { m_actions->output(ActionPrint); });
    addButton("sbtnDrukujPDF", QStringLiteral("PDF"),
              QStringLiteral("Zapisz fakturę do pliku pdf"), "sbtnDrukujPDFClick",
              [this] { m_actions->output(ActionPdf); });
    addButton("sbtnMail", QStringLiteral("E - mail"), QStringLiteral("Wyślij fakturę i zapisz"),
              "sbtnMailClick", [this] { m_actions->mail(); });

    m_refresh = new QCheckBox(QStringLiteral("Odśwież po zapisie"));
    m_refresh->setObjectName(QStringLiteral("checkCzysc"));
    m_refresh->setToolTip(QStringLiteral("Czyszczenie pól po wydruku faktury"));
    m_refresh->setChecked(true);
    m_actions->setRefreshAfterSave(true);
    connect(m_refresh, &QCheckBox::toggled, this,
            [this](bool on) { m_actions->setRefreshAfterSave(on); });
    layout->addWidget(m_refresh);
    layout->addStretch(1);
    // The platform's thin focus line is easily missed: the focused button is framed.
    setStyleSheet(QStringLiteral("QPushButton:focus { border: 2px solid palette(highlight); "
                                 "border-radius: 3px; padding: 3px 8px; "
                                 "background: palette(button); }"));
}

void IssuingButtons::run(const char *handler, const std::function<void()> &action)
{
    try {
        action();
    } catch (const std::exception &error) {
        const QString text = QString::fromUtf8(error.what());
        getLogging().error(QStringLiteral("BrindelCode\\Unit1 TFormMain::")
                           + QLatin1String(handler) + QLatin1Char(' ') + text);
        MessageRequest request;
        request.icon = MessageIcon::Error;
        request.caption = QStringLiteral("Błąd aplikacji!");
        request.text = text;
        messagePresenter().present(request);
    }
}
