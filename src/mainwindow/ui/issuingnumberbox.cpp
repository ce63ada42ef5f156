/*
 * Builds the group with the document's number and dates and keeps it in step with the controller.
 * What the user enters goes to the controller's handlers or, for the number's proposal and the
 * date lock, to the actions object. Values come back through sync(), which runs on stateChanged
 * and must not send them out again as edits. The actions and services arrive after construction,
 * so the handlers that need them test for them first.
 */
#include "issuingnumberbox.h"

#include <documents/numeration.h>
#include <issuing/controller/issuingactions.h>
#include <issuing/controller/issuingkindpanel.h>
#include <issuing/controller/issuingtabcontroller.h>
#include <documents/ui/tformnumeration.h>
#include <mainwindow/ui/issuingwidgets.h>
#include <masterdata/vendor.h>

#include <QApplication>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QSignalBlocker>
#include <QToolButton>

namespace {

// A padlock, open or shut, in the button text's colour.
QIcon padlockIcon(bool locked)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor colour = QApplication::palette().color(QPalette::ButtonText);
    painter.setPen(QPen(colour, 1.6));
    // The shackle: closed over the body, or swung up to the right.
    const QRectF shackle = locked ? QRectF(4.5, 1.5, 7, 9) : QRectF(7.5, 0.5, 7, 9);
    // drawArc() counts in sixteenths of a degree, so 180 * 16 is the upper half circle. The closed
    // shackle's arc ends halfway down its rectangle, at y = 1.5 + 9 / 2 = 6, and the legs go on
    // from there to the body at y = 8.
    painter.drawArc(shackle, 0, 180 * 16);
    painter.drawLine(QPointF(shackle.right(), shackle.center().y()),
                     QPointF(shackle.right(), 8));
    if (locked)
        painter.drawLine(QPointF(shackle.left(), shackle.center().y()),
                         QPointF(shackle.left(), 8));
    painter.setBrush(colour);
    painter.drawRoundedRect(QRectF(2.5, 8, 11, 7), 1.5, 1.5);
    return QIcon(pixmap);
}

QDateEdit *makeDateEdit(const QString &name)
{
    auto *edit = new QDateEdit;
    edit->setObjectName(name);
    edit->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    edit->setCalendarPopup(true);
    return edit;
}

} // namespace

IssuingNumberBox::IssuingNumberBox(IssuingTabController *controller, QWidget *parent)
    : QGroupBox(parent), m_controller(controller)
{
    setObjectName(QStringLiteral("GroupBox13"));
    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(6, 4, 6, 4);
    grid->setVerticalSpacing(3);

    m_oldNumber = new QLineEdit;
    m_oldNumber->setObjectName(QStringLiteral("edtWystawStaryNumer"));
    m_oldNumber->setMaxLength(25);
    // For reading only: no edit of this field is connected, and sync() fills it from the kind
    // panel.
    m_oldNumber->setEnabled(false);
    m_oldNumberLabel = new QLabel(QStringLiteral("Numer dokumentu kor."));
    m_oldNumberLabel->setObjectName(QStringLiteral("Label55"));
    m_number = new QLineEdit;
    m_number->setObjectName(QStringLiteral("edtWystawNumerDokumentu"));
    m_number->setMaxLength(25);
    m_number->setMinimumWidth(130);
    auto *numberLabel = new QLabel(QStringLiteral("Numer dokumentu"));
    numberLabel->setObjectName(QStringLiteral("Label4"));
    numberLabel->setBuddy(m_number);
    auto *refresh = makeFieldButton(QStringLiteral("btnRefreshNumberWystaw"), QStringLiteral("↻"),
                               QStringLiteral("Odśwież numer dokumentu"));
    auto *numbering = makeFieldButton(QStringLiteral("btnEdytujNumeracjeWystaw"), QStringLiteral("#"),
                                 QStringLiteral("Edytuj format numeracji aktualnie wybranego "
                                                "sprzedawcy"));
    auto *numberRow = new QHBoxLayout;
    numberRow->setSpacing(2);
    numberRow->addWidget(m_oldNumberLabel);
    numberRow->addWidget(m_oldNumber);
    numberRow->addWidget(numberLabel);
    numberRow->addWidget(m_number, 1);
    numberRow->addWidget(refresh);
    numberRow->addWidget(numbering);
    grid->addLayout(numberRow, 0, 0, 1, 4);
    // textEdited reports the user's typing but not text set by code, so a refresh does not count
    // as an edit.
    connect(m_number, &QLineEdit::textEdited, m_controller,
            &IssuingTabController::numberEdited);
    connect(m_number, &QLineEdit::editingFinished, this, [this] {
        if (m_actions)
            m_actions->numberFieldLeft();
    });
    connect(refresh, &QToolButton::clicked, this, [this] {
        if (m_actions)
            m_actions->refreshNumber();
    });
    connect(numbering, &QToolButton::clicked, this, &IssuingNumberBox::editNumbering);

    m_issueDate = makeDateEdit(QStringLiteral("dtWystawDataWystawienia"));
    auto *issueLabel = new QLabel(QStringLiteral("Data wystawienia"));
    issueLabel->setBuddy(m_issueDate);
    // Two buttons share one place, and sync() shows one of them at a time. Each is named after the
    // state it displays and its click switches to the other: m_unlockDate carries the open
    // padlock, is seen while the date is free, and locks it.
    m_unlockDate = makeFieldButton(QStringLiteral("btnUnlockDataWystawienia"), QString(),
                              QStringLiteral("Zablokuj zmianę daty wystawienia przy "
                                             "odświeżaniu po zapisie"));
    m_lockDate = makeFieldButton(QStringLiteral("btnLockDataWystawienia"), QString(),
                            QStringLiteral("Odblokuj zmianę daty wystawienia przy odświeżaniu "
                                           "po zapisie"));
    m_unlockDate->setIcon(padlockIcon(false));
    m_lockDate->setIcon(padlockIcon(true));
    m_lockDate->hide();
    grid->addWidget(issueLabel, 1, 0);
    auto *issueRow = new QHBoxLayout;
    issueRow->setSpacing(2);
    issueRow->addWidget(m_issueDate);
    issueRow->addWidget(m_unlockDate);
    issueRow->addWidget(m_lockDate);
    grid->addLayout(issueRow, 1, 1);
    connect(m_issueDate, &QDateEdit::userDateChanged, m_controller,
            &IssuingTabController::issueDateChanged);
    connect(m_unlockDate, &QToolButton::clicked, this, [this] { lockIssueDate(true); });
    connect(m_lockDate, &QToolButton::clicked, this, [this] { lockIssueDate(false); });

    m_saleDate = makeDateEdit(QStringLiteral("DateTimePicker3"));
    m_saleDateLabel = new QLabel(QStringLiteral("Data dostawy/wyk. usługi"));
    m_saleDateLabel->setObjectName(QStringLiteral("Label89"));
    m_saleDateLabel->setBuddy(m_saleDate);
    grid->addWidget(m_saleDateLabel, 1, 2);
    grid->addWidget(m_saleDate, 1, 3);
    connect(m_saleDate, &QDateEdit::userDateChanged, m_controller,
            &IssuingTabController::saleDateChanged);
    connect(m_controller, &IssuingTabController::stateChanged, this, &IssuingNumberBox::sync);
    // Comes last because it uses the widgets made above, and because setVisible(true) on a widget
    // not yet placed in the box would open it as a window of its own.
    sync();
}

// Stores the values for editNumbering(). A negative edition, which is also the initial value,
// keeps the numbering dialog shut.
void IssuingNumberBox::setServices(IColors *colors, int edition)
{
    m_colors = colors;
    m_edition = edition;
}

void IssuingNumberBox::sync()
{
    const IssuingHeader &header = m_controller->header();
    showLineText(m_number, header.number);
    for (const auto &[edit, date] : {std::pair(m_issueDate, header.issueDate),
                                      std::pair(m_saleDate, header.saleDate)}) {
        if (edit->date() == date)
            continue;
        // userDateChanged is emitted for setDate() as well, so without the blocker the controller
        // would get its own date back as a change made by the user.
        const QSignalBlocker block(edit);
        edit->setDate(date);
    }
    const IssuingKindPanel &panel = m_controller->kindPanel();
    const KindLayout &layout = panel.layout();
    showLineText(m_oldNumber, panel.state().correctedNumber);
    m_oldNumber->setVisible(layout.oldNumberVisible);
    m_oldNumberLabel->setVisible(layout.oldNumberVisible);
    m_saleDateLabel->setText(layout.saleDateLabel);
    m_saleDate->setEnabled(layout.saleDateEnabled);
    // Without actions there is no proposal to ask, and the date is shown as not locked.
    const bool locked = m_actions && m_actions->numberProposal().issueDateLocked();
    m_lockDate->setVisible(locked);
    m_unlockDate->setVisible(!locked);
}

void IssuingNumberBox::lockIssueDate(bool locked)
{
    if (!m_actions)
        return;
    m_actions->setIssueDateLock(locked);
    // Must precede setFocus(): it hides the clicked button and shows its partner, and a hidden
    // widget cannot take the focus.
    sync();
    (locked ? m_lockDate : m_unlockDate)->setFocus();
}

void IssuingNumberBox::editNumbering()
{
    if (!m_actions || m_edition < 0)
        return;
    // A copy, because the dialog below runs its own event loop and the same seller has to be used
    // before and after it.
    const QString ident = m_controller->parties().vendor;
    // The seller, its scheme and the list of schemes are read from here on.
    if (ident.trimmed().isEmpty() || !m_controller->serverAnswers()
        || !Vendor::exists(ident, true))
        return;
    Vendor vendor;
    if (!vendor.load(ident, true))
        return;
    Numeration scheme;
    // True when the scheme cannot be loaded, or when it loads and advances for the issue date;
    // advancesFor() is not asked of a scheme that failed to load.
    const bool editable = !scheme.load(vendor.getNumerationId())
                          || scheme.advancesFor(m_controller->header().issueDate);
    TFormNumeration dialog(this, editable, ident, m_edition, m_colors);
    dialog.setVendor(ident, vendor.getNumerationId());
    // Asked again because the dialog may have stood open for long; after a cancel or without an
    // answer the tab stays as it was.
    if (dialog.exec() != QDialog::Accepted || !m_controller->serverAnswers())
        return;
    // A scheme that could not be stored was told; the tab goes on with the
    // seller as stored.
    if (!dialog.chosenIdent().isEmpty() && dialog.chosenIdent() != vendor.getNumerationId())
        Vendor::setNumeration(vendor, dialog.chosenIdent());
    // Set before vendorChanged(), so that the handler already finds the flag. Both calls are made
    // even if the same scheme was chosen, since its format may have been edited.
    m_controller->setNumberStillProposed(true);
    m_controller->vendorChanged(ident);
}

