/*
 * Builds the six lower pages of the issuing tab and keeps them in step with the controller, the
 * kind panel and the currency group. Edits go to the handlers of the controller and the panel;
 * those of the remarks, the additional text and the copies go to an IssuingActions object that
 * setActions attaches later, and they do nothing before that. A change signal runs sync, which
 * writes state and layout back into the widgets and queues one fitting of the height. Fields being
 * edited are partly left alone by sync and refreshed when the edit ends.
 */
#include "issuinglowerpages.h"

#include <frame/logging.h>
#include <frame/ui/formhelpers.h>
#include <frame/notices.h>
#include <issuing/controller/issuingactions.h>
#include <issuing/controller/issuingcurrency.h>
#include <issuing/controller/issuingkindpanel.h>
#include <issuing/controller/issuingtabcontroller.h>
#include <mainwindow/ui/issuingwidgets.h>

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <exception>

namespace {

QLineEdit *makeAmount(const QString &name, bool editable)
{
    auto *edit = new QLineEdit(QStringLiteral("0"));
    edit->setObjectName(name);
    edit->setAlignment(Qt::AlignRight);
    edit->setReadOnly(!editable);
    // Room for the largest total, its frame and the edit's own margins.
    const int least =
            edit->fontMetrics().horizontalAdvance(QStringLiteral("9 999 999,99")) + 16;
    edit->setMinimumWidth(least);
    // The upper bound must not fall below the lower one. If the sample text is 80 wide, the field
    // may take 96 to 110; if a larger font makes it 120, both bounds become 136.
    edit->setMaximumWidth(qMax(110, least));
    // Totals that cannot be edited are left out of the Tab order.
    if (!editable)
        edit->setFocusPolicy(Qt::NoFocus);
    return edit;
}

QLabel *makeLabel(const QString &name, const QString &text, QWidget *buddy = nullptr)
{
    auto *label = new QLabel(text);
    label->setObjectName(name);
    if (buddy)
        label->setBuddy(buddy);
    return label;
}

QPlainTextEdit *makeMemo(const QString &name, int maxLength)
{
    auto *memo = new QPlainTextEdit;
    memo->setObjectName(name);
    // Tab moves on to the next field instead of entering a tab character.
    memo->setTabChangesFocus(true);
    memo->setProperty("maxLength", maxLength);
    // A memo holds at most maxLength characters; typed or pasted text beyond is cut.
    QObject::connect(memo, &QPlainTextEdit::textChanged, memo, [memo, maxLength] {
        const QString text = memo->toPlainText();
        if (text.size() <= maxLength)
            return;
        // setPlainText would emit textChanged again from inside its own handler.
        const QSignalBlocker block(memo);
        // The end of the whole text is cut, not the part just inserted: pasting 20 characters at
        // the start of a full memo of 500 drops its last 20.
        memo->setPlainText(text.left(maxLength));
        // setPlainText puts the cursor at the start, so typing at the limit would otherwise go on
        // there.
        memo->moveCursor(QTextCursor::End);
    });
    return memo;
}

// Runs a handler when the widget loses the focus.
class FocusOutFilter : public QObject
{
public:
    FocusOutFilter(QObject *parent, std::function<void()> handler)
        : QObject(parent), m_handler(std::move(handler))
    {
    }
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::FocusOut)
            m_handler();
        // The event is passed on, so the widget still does its own focus handling.
        return false;
    }

private:
    std::function<void()> m_handler;
};

void onFocusOut(QWidget *widget, std::function<void()> handler)
{
    // The widget is the filter's parent and deletes it, so the handler must capture nothing that
    // dies before the widget.
    widget->installEventFilter(new FocusOutFilter(widget, std::move(handler)));
}

} // namespace

IssuingLowerPages::IssuingLowerPages(IssuingTabController *tab, IssuingKindPanel *panel,
                                     QWidget *parent)
    : QTabWidget(parent), m_tab(tab), m_panel(panel)
{
    setObjectName(QStringLiteral("PageControl2"));
    setDocumentMode(true);
    // The position in this table is the page's index in the tab widget, in m_pages and in
    // layout.pageVisible, and has to agree with the Lower... constants. A new page also needs an
    // entry in names and a higher bound in both loops over six.
    const std::pair<const char *, QWidget *(IssuingLowerPages::*)()> pages[] = {
            {"Podsumowanie", &IssuingLowerPages::buildSummary},
            {"Dane eksportowe", &IssuingLowerPages::buildExport},
            {"Dane korekty", &IssuingLowerPages::buildCorrection},
            {"Dane zlecenia", &IssuingLowerPages::buildOrder},
            {"Warunki Serwisu", &IssuingLowerPages::buildServiceTerms},
            {"Podstawa zwolnienia", &IssuingLowerPages::buildExemption}};
    static const char *const names[] = {"tsPodsumowanie", "TabSheet20", "TabSheet7",
                                        "TabSheet22", "WS", "tsTaxExemption"};
    for (int i = 0; i < 6; ++i) {
        // Called through a local copy: GCC 12's UndefinedBehaviorSanitizer miscompiles the
        // call when the pointer is read from the table in the same expression.
        QWidget *(IssuingLowerPages::*const build)() = pages[i].second;
        // Each builder also fills the member pointers of its page. sync uses them without a check,
        // so it is connected and called only after this loop.
        m_pages[i] = (this->*build)();
        m_pages[i]->setObjectName(QLatin1String(names[i]));
        m_captions[i] = QString::fromUtf8(pages[i].first);
        addTab(m_pages[i], m_captions[i]);
    }
    // Opening the service terms page loads its memo; sync refreshes the memo only while that page
    // is the current one.
    connect(this, &QTabWidget::currentChanged, this, [this](int index) {
        if (index == LowerServiceTerms)
            showServiceParagraph();
    });
    connect(m_tab, &IssuingTabController::stateChanged, this, &IssuingLowerPages::sync);
    connect(m_panel, &IssuingKindPanel::layoutChanged, this, &IssuingLowerPages::sync);
    connect(&m_tab->currencyGroup(), &IssuingCurrency::changed, this, &IssuingLowerPages::sync);
    // The panel may ask for a page that its layout hides. The page is shown before it is selected,
    // and the next sync sets its visibility by the layout again.
    connect(m_panel, &IssuingKindPanel::pageRequested, this, [this](int page) {
        setTabVisible(page, true);
        setCurrentIndex(page);
        if (page == LowerExemption)
            m_exemptionBasis->setFocus();
    });
    sync();
}

void IssuingLowerPages::resizeEvent(QResizeEvent *event)
{
    QTabWidget::resizeEvent(event);
    // A new width can change how the signature captions wrap, and with that the height needed.
    fitHeight();
}

void IssuingLowerPages::fitHeight()
{
    QWidget *summary = m_pages[LowerSummary];
    QLayout *layout = summary ? summary->layout() : nullptr;
    // A new height resizes the pages, which asks again: that answer waits.
    if (!layout || summary->width() <= 0 || m_fitting)
        return;
    // Setting the height can resize the widget at once and bring control back here through
    // resizeEvent. The flag ends that inner call and is restored on leaving.
    const QScopedValueRollback<bool> fitting(m_fitting, true);
    // The least height of each column at the width it has, the signatures' at theirs.
    int pageHeight = 0;
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem *column = layout->itemAt(i);
        // The signature form wraps long rows, so its height depends on its width: the width the
        // column really has is used, while a column without such a link gives its minimum size.
        pageHeight = std::max(pageHeight, column->hasHeightForWidth()
                                                  ? column->heightForWidth(column->geometry().width())
                                                  : column->minimumSize().height());
    }
    const QMargins margins = layout->contentsMargins();
    pageHeight += margins.top() + margins.bottom();
    // The tab bar and the frame around the pages.
    const int needed = pageHeight + height() - summary->height();
    if (needed > designHeight) {
        // The limits are set only when they differ, as each change starts another layout pass.
        if (minimumHeight() != needed || maximumHeight() != needed)
            setFixedHeight(needed);
    } else if (minimumHeight() != 0 || maximumHeight() != designHeight) {
        // Once the content fits again, the fixed height is released and designHeight is the upper
        // limit.
        setMinimumHeight(0);
        setMaximumHeight(designHeight);
    }
}

// ---- Podsumowanie -------------------------------------------------------------------------

QWidget *IssuingLowerPages::buildSummary()
{
    auto *page = new QWidget;
    auto *row = new QHBoxLayout(page);
    row->setContentsMargins(4, 4, 4, 4);
    // Without a stretch factor the totals keep their natural width; the three columns after it
    // have factor 3 each and share the rest equally.
    row->addWidget(buildTotals());
    row->addWidget(buildRemarks(), 3);
    row->addWidget(buildAdditionalText(), 3);
    auto *side = new QVBoxLayout;
    side->setSpacing(2);
    side->addWidget(buildCopies(), 0, Qt::AlignLeft);
    side->addWidget(buildSignatures());
    side->addStretch(1);
    row->addLayout(side, 3);
    return page;
}

QWidget *IssuingLowerPages::buildTotals()
{
    m_totals = new QWidget;
    auto *grid = new QGridLayout(m_totals);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setVerticalSpacing(3);
    m_net = makeAmount(QStringLiteral("ED_Netto"), false);
    m_vat = makeAmount(QStringLiteral("ED_VAT"), false);
    m_gross = makeAmount(QStringLiteral("ED_Brutto"), false);
    // The one amount the user can type; the others only show what the controller works out.
    m_paid = makeAmount(QStringLiteral("edtWystawWplacono"), true);
    m_previousAdvances = makeAmount(QStringLiteral("edtWplaconoBefore"), false);
    m_previousAdvances->setEnabled(false);
    m_remaining = makeAmount(QStringLiteral("edtWystawPozostalo"), false);
    m_netLabel = makeLabel(QStringLiteral("lblWartoscNetto"), QStringLiteral("Wartość netto"));
    m_vatLabel = makeLabel(QStringLiteral("lblKwotaVat"), QStringLiteral("Kwota VAT"));
    m_grossLabel = makeLabel(QStringLiteral("lblWartoscBrutto"), QStringLiteral("Wartość brutto"));
    m_paidLabel = makeLabel(QStringLiteral("lblWplacono"), QStringLiteral("Wpłacono"), m_paid);
    m_previousLabel = makeLabel(QStringLiteral("lblWplaconoBefore"),
                                QStringLiteral("Dotychczas wpłacono"));
    m_remainingLabel = makeLabel(QStringLiteral("lblWystawPozostalo"), QStringLiteral("Pozostało"));
    m_printPaid = new QCheckBox(QStringLiteral("Drukuj wpłacono/pozostało"));
    m_printPaid->setObjectName(QStringLiteral("checkWplacono"));
    const std::pair<QLabel *, QLineEdit *> rows[] = {
            {m_netLabel, m_net},   {m_vatLabel, m_vat},           {m_grossLabel, m_gross},
            {m_paidLabel, m_paid}, {m_previousLabel, m_previousAdvances},
            {m_remainingLabel, m_remaining}};
    int line = 0;
    for (const auto &[label, edit] : rows) {
        grid->addWidget(label, line, 0);
        grid->addWidget(edit, line, 1);
        // The currency the amount is in, after it: "zł" or the document's code.
        auto *unit = new QLabel(QStringLiteral("zł"));
        unit->setObjectName(edit->objectName() + QStringLiteral("Waluta"));
        // Keeps each unit label with its amount, so that arrangeBillsSummary can move the two
        // together and sync can hide the label along with its field.
        m_currencyTexts.append({edit, unit});
        grid->addWidget(unit, line, 2);
        ++line;
    }
    // After the six amounts line is 6, so the box takes row 6 and the empty row 7 takes up the
    // spare height.
    grid->addWidget(m_printPaid, line, 0, 1, 2);
    grid->setRowStretch(line + 1, 1);
    connect(m_paid, &QLineEdit::textEdited, m_tab, &IssuingTabController::paidTextEdited);
    connect(m_paid, &QLineEdit::editingFinished, this, [this] {
        // The controller takes over the typed amount first, so that the text shown next is its
        // result. sync leaves this field alone while it has the focus, as it does after Enter, so
        // the refresh is done here.
        m_tab->paidEditFinished();
        // The field shows the amount taken, also while it keeps the focus.
        showLineText(m_paid, m_tab->totals().paid);
    });
    selectAllOnMouseEntry(m_paid);
    connect(m_printPaid, &QCheckBox::clicked, m_tab, &IssuingTabController::printPaidClicked);
    return m_totals;
}

// Rearranges the widgets made by buildTotals instead of building others, so the members and the
// connections stay valid. It needs the pages built, and is meant for the summary in which one
// value stands in for net, VAT and gross.
void IssuingLowerPages::arrangeBillsSummary()
{
    // One row: paid, remaining, and the value where the gross total stood.
    auto *grid = static_cast<QGridLayout *>(m_totals->layout());
    // sync sets no visibility on these four, so they stay hidden. Their unit labels follow at the
    // next sync, which looks at whether the amount is hidden.
    for (QWidget *widget : {static_cast<QWidget *>(m_vatLabel), static_cast<QWidget *>(m_vat),
                            static_cast<QWidget *>(m_grossLabel),
                            static_cast<QWidget *>(m_gross)})
        widget->hide();
    m_netLabel->setText(QStringLiteral("Wartość"));
    QFont bold = m_netLabel->font();
    bold.setBold(true);
    m_netLabel->setFont(bold);
    const std::pair<QLabel *, QLineEdit *> rows[] = {{m_paidLabel, m_paid},
                                                     {m_remainingLabel, m_remaining},
                                                     {m_netLabel, m_net},
                                                     {m_previousLabel, m_previousAdvances}};
    int line = 0;
    for (const auto &[label, edit] : rows) {
        grid->addWidget(label, line, 0);
        grid->addWidget(edit, line, 1);
        // The unit label is found through its amount, as it has no member of its own.
        for (const auto &[amount, unit] : std::as_const(m_currencyTexts)) {
            if (amount == edit)
                grid->addWidget(unit, line, 2);
        }
        ++line;
    }
    // Moving widgets in a grid leaves the Tab order as it was, so it is set separately.
    setTabOrder(m_paid, m_printPaid);
}

QWidget *IssuingLowerPages::buildRemarks()
{
    m_remarksGroup = new QGroupBox(QStringLiteral("      Uwagi na fakturze "));
    m_remarksGroup->setObjectName(QStringLiteral("GroupBox5"));
    auto *layout = new QGridLayout(m_remarksGroup);
    layout->setContentsMargins(4, 2, 4, 4);
    m_remarksOn = new QCheckBox(QStringLiteral("drukuj"));
    m_remarksOn->setObjectName(QStringLiteral("checkUwagi"));
    m_remarksOn->setAccessibleName(QStringLiteral("Uwagi na fakturze"));
    m_remarks = makeMemo(QStringLiteral("edtWystawUwagi"), 500);
    m_remarksPicture = new QLabel;
    m_remarksPicture->setObjectName(QStringLiteral("dbimgLogo"));
    // The picture is stretched to the size of the label, whatever its own size.
    m_remarksPicture->setScaledContents(true);
    m_remarksPicture->setMinimumSize(125, 45);
    m_remarksPicture->hide();
    m_remarksTextButton = new QToolButton;
    m_remarksTextButton->setObjectName(QStringLiteral("btnUwagiTekst"));
    m_remarksTextButton->setText(QStringLiteral("Tekst"));
    m_remarksTextButton->setToolTip(QStringLiteral("Uwagi w formie tekstowej na wydruku"));
    m_remarksPictureButton = new QToolButton;
    m_remarksPictureButton->setObjectName(QStringLiteral("btnUwagiObraz"));
    m_remarksPictureButton->setText(QStringLiteral("Obraz"));
    m_remarksPictureButton->setToolTip(QStringLiteral("Plik graficzny w miejscu uwag"));
    // A tool button does not take the focus on a click by default. With StrongFocus the click
    // first takes the focus from the memo, so the memo's focus-out handler runs before the
    // button's own.
    for (QToolButton *button : {m_remarksTextButton, m_remarksPictureButton})
        button->setFocusPolicy(Qt::StrongFocus);
    layout->addWidget(m_remarksOn, 0, 0);
    layout->addWidget(m_remarksTextButton, 0, 1);
    layout->addWidget(m_remarksPictureButton, 0, 2);
    layout->addWidget(m_remarks, 1, 0, 1, 3);
    layout->addWidget(m_remarksPicture, 2, 0, 1, 3);
    layout->setColumnStretch(0, 1);

    connect(m_remarksOn, &QCheckBox::clicked, this, [this](bool checked) {
        if (!m_actions)
            return;
        // Ticked: the one of text and picture the box shows (text where a kind has no
        // picture).
        const int shown = m_panel->layout().remarksTextOnly ? 1 : m_actions->remarksShown();
        // Mode 0 leaves the box unticked, 1 stands for the text and 2 for the picture. Ticking
        // while the picture is shown gives 2, or 1 for a kind that takes text only.
        m_actions->setRemarksMode(checked ? shown : 0);
        showRemarksMode();
    });
    connect(m_remarksTextButton, &QToolButton::clicked, this, [this] {
        if (!m_actions)
            return;
        m_actions->setRemarksMode(1);
        showRemarksMode();
    });
    connect(m_remarksPictureButton, &QToolButton::clicked, this,
            &IssuingLowerPages::chooseRemarksPicture);
    // Fires for text set by code as well as for typing, unless signals are blocked.
    connect(m_remarks, &QPlainTextEdit::textChanged, this, [this] {
        if (m_actions)
            m_actions->remarksTextChanged(m_remarks->toPlainText());
    });
    onFocusOut(m_remarks, [this] {
        if (!m_actions)
            return;
        // Must come before the comparison below: the text held by the actions may be another one
        // after this call.
        m_actions->remarksTextLeft();
        // Another desk's text, told and now stored here as read, is shown.
        if (m_remarks->toPlainText() != m_actions->remarksText())
            m_remarks->setPlainText(m_actions->remarksText());
    });
    return m_remarksGroup;
}

void IssuingLowerPages::chooseRemarksPicture()
{
    if (!m_actions)
        return;
    try {
        showNotice(59);
        const QString path = QFileDialog::getOpenFileName(
            this, QString(), QString(),
            QStringLiteral("Obrazy (*.jpg *.JPG *.jpeg *.JPEG *.bmp *.BMP);;"
                           "Bitmaps (*.bmp *.BMP);;JPEG Image File (*.jpg *.JPG *.jpeg *.JPEG)"));
        // A cancelled dialog or a file that does not exist puts the remarks back to text mode.
        if (path.isEmpty() || !QFileInfo::exists(path))
            m_actions->setRemarksMode(1);
        else
            m_actions->loadRemarksPicture(path);
    } catch (const std::exception &e) {
        getLogging().error(QStringLiteral("BrindelCode\\Unit1 TFormMain::btnUwagiObrazClick ")
                           + QString::fromUtf8(e.what()));
    }
    // Runs after success, cancelling and a logged exception alike, so the tick and the visible
    // field match the mode the actions ended up with.
    showRemarksMode();
}

void IssuingLowerPages::showRemarksMode()
{
    if (!m_actions)
        return;
    const KindLayout &layout = m_panel->layout();
    // For a kind that takes text only, a stored picture mode is treated as text just for display;
    // the mode in the actions is not changed and applies again with a kind that allows pictures.
    const int mode = layout.remarksTextOnly && m_actions->remarksMode() == 2
                         ? 1
                         : m_actions->remarksMode();
    showChecked(m_remarksOn, mode != 0);
    // The picture box holds the picture of the document shown, shown or not.
    const QImage &picture = m_actions->remarksPicture();
    // sync comes here often, so the image is converted only when its cache key shows that it is
    // another one.
    if (picture.cacheKey() != m_shownPicture) {
        m_remarksPicture->setPixmap(QPixmap::fromImage(picture));
        m_shownPicture = picture.cacheKey();
    }
    // This asks remarksShown and not the mode: with printing off the mode is 0, yet the box still
    // shows the picture or the text, greyed or not by the lines below.
    if (m_actions->remarksShown() == 2 && !layout.remarksTextOnly) {
        m_remarksPicture->show();
        m_remarks->hide();
    } else {
        m_remarks->show();
        m_remarksPicture->hide();
    }
    const bool on = mode != 0 && layout.remarksEnabled;
    // A text-only kind keeps its memo open for editing even when unticked: with mode 0 the memo is
    // enabled and the picture is not.
    m_remarks->setEnabled(on || layout.remarksTextOnly);
    m_remarksPicture->setEnabled(on);
    m_remarksOn->setEnabled(layout.remarksEnabled);
}

QWidget *IssuingLowerPages::buildAdditionalText()
{
    m_additionalGroup = new QGroupBox(QStringLiteral("      Dodatkowy tekst "));
    m_additionalGroup->setObjectName(QStringLiteral("GroupBox4"));
    auto *layout = new QVBoxLayout(m_additionalGroup);
    layout->setContentsMargins(4, 2, 4, 4);
    m_additionalOn = new QCheckBox(QStringLiteral("drukuj"));
    m_additionalOn->setObjectName(QStringLiteral("chkDodatkowy"));
    m_additionalOn->setAccessibleName(QStringLiteral("Dodatkowy tekst"));
    m_additional = makeMemo(QStringLiteral("ED_Tekst"), 1000);
    layout->addWidget(m_additionalOn);
    layout->addWidget(m_additional);
    // toggled also reports a tick set by code, which clicked would not.
    connect(m_additionalOn, &QCheckBox::toggled, this, [this](bool on) {
        if (m_actions)
            m_actions->setAdditionalTextEnabled(on);
    });
    connect(m_additional, &QPlainTextEdit::textChanged, this, [this] {
        if (m_actions)
            m_actions->setAdditionalText(m_additional->toPlainText());
    });
    onFocusOut(m_additional, [this] {
        if (!m_actions)
            return;
        // The actions deal with the finished text first; if they then hold another one, the memo
        // takes it over.
        m_actions->additionalTextLeft();
        if (m_additional->toPlainText() != m_actions->additionalText())
            m_additional->setPlainText(m_actions->additionalText());
    });
    return m_additionalGroup;
}

QWidget *IssuingLowerPages::buildCopies()
{
    auto *box = new QGroupBox(QStringLiteral(" Drukuj "));
    box->setObjectName(QStringLiteral("GroupBox1"));
    auto *layout = new QHBoxLayout(box);
    layout->setContentsMargins(4, 0, 4, 2);
    m_copies = new QComboBox;
    m_copies->setObjectName(QStringLiteral("cbbWystawPrintCopy"));
    // Editable, so a number beyond the six listed can be typed.
    m_copies->setEditable(true);
    m_copies->setInsertPolicy(QComboBox::NoInsert);
    m_copies->addItems({QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"),
                        QStringLiteral("4"), QStringLiteral("5"), QStringLiteral("6")});
    m_copies->setAccessibleName(QStringLiteral("Ilość drukowanych egzemplarzy"));
    m_copies->setMinimumWidth(60);
    layout->addWidget(m_copies);
    const auto changed = [this] {
        if (!m_actions)
            return;
        // The typed text is handed over as it is, and the field then shows the number the actions
        // hold. Text they do not take is thus replaced by the count in force.
        m_actions->copiesChanged(m_copies->currentText());
        const QSignalBlocker block(m_copies);
        m_copies->setEditText(QString::number(m_actions->copies()));
    };
    connect(m_copies, &QComboBox::textActivated, this, changed);
    // Covers typing ended by Enter or by leaving the field; a pick from the list comes through
    // textActivated.
    connect(m_copies->lineEdit(), &QLineEdit::editingFinished, this, changed);
    return box;
}

QWidget *IssuingLowerPages::buildSignatures()
{
    m_signatures = new QGroupBox(QStringLiteral("Podpisy"));
    auto *form = new QFormLayout(m_signatures);
    form->setContentsMargins(4, 0, 4, 2);
    // Where the page is narrow a caption goes above its field, never cut; the rows
    // then stand close.
    form->setRowWrapPolicy(QFormLayout::WrapLongRows);
    form->setVerticalSpacing(2);
    m_issuer = new QComboBox;
    m_issuer->setObjectName(QStringLiteral("cbbPodpisSprzedawcy"));
    m_issuer->setEditable(true);
    m_issuer->setInsertPolicy(QComboBox::NoInsert);
    m_issuer->lineEdit()->setMaxLength(50);
    m_issuer->setMinimumWidth(130);
    m_receiver = new QLineEdit;
    m_receiver->setObjectName(QStringLiteral("edtPodpisNabywcy"));
    m_receiver->setMaxLength(50);
    m_receiver->setMinimumWidth(130);
    m_printReceiver = new QCheckBox(QStringLiteral("Imię i nazwisko nabywcy"));
    m_printReceiver->setObjectName(QStringLiteral("chkDrukujImieNabywcy"));
    m_printReceiver->setToolTip(QStringLiteral(
        "Po zaznaczeniu tej opcji napis \"Osoba upoważniona do odbioru faktury\" będzie "
        "drukowany na fakturze"));
    m_issuerLabel = makeLabel(QStringLiteral("lblVendorName"),
                              QStringLiteral("Imię i nazwisko sprzedawcy"), m_issuer);
    form->addRow(m_issuerLabel, m_issuer);
    // The check box takes the place of the row's label, so its caption counts when the form
    // decides whether to wrap the row.
    form->addRow(m_printReceiver, m_receiver);
    connect(m_issuer, &QComboBox::textActivated, m_tab,
            &IssuingTabController::vendorSignatureChanged);
    // A picked name and a typed one reach the controller through different signals, so both are
    // connected.
    connect(m_issuer->lineEdit(), &QLineEdit::textEdited, m_tab,
            &IssuingTabController::vendorSignatureChanged);
    connect(m_receiver, &QLineEdit::textEdited, m_tab,
            &IssuingTabController::purchaserSignatureChanged);
    connect(m_printReceiver, &QCheckBox::clicked, m_tab,
            &IssuingTabController::printPurchaserNameClicked);
    return m_signatures;
}

// ---- The other pages ----------------------------------------------------------------------

QWidget *IssuingLowerPages::buildExport()
{
    auto *page = new QWidget;
    auto *form = new QFormLayout(page);
    m_weight = new QLineEdit;
    m_weight->setObjectName(QStringLiteral("DB_Waga"));
    m_terms = new QLineEdit;
    m_terms->setObjectName(QStringLiteral("DB_Warunki"));
    // As long as the stored columns (WAGA, WARUNKI) hold.
    m_weight->setMaxLength(20);
    m_terms->setMaxLength(250);
    form->addRow(QStringLiteral("Waga przesyłki"), m_weight);
    form->addRow(QStringLiteral("Warunki dostawy"), m_terms);
    // textEdited is not emitted for text set by code, so sync can fill these fields without
    // calling the panel back.
    connect(m_weight, &QLineEdit::textEdited, m_panel, &IssuingKindPanel::setParcelWeight);
    connect(m_terms, &QLineEdit::textEdited, m_panel, &IssuingKindPanel::setDeliveryTerms);
    return page;
}

QWidget *IssuingLowerPages::buildCorrection()
{
    auto *page = new QWidget;
    auto *grid = new QGridLayout(page);
    m_reason = new QLineEdit;
    m_reason->setObjectName(QStringLiteral("ED_Przyczyna"));
    grid->addWidget(makeLabel(QStringLiteral("Label56"), QStringLiteral("Przyczyna korekty"),
                              m_reason),
                    0, 0);
    // Spans columns 1 to 7 and so runs over the whole row of differences below it.
    grid->addWidget(m_reason, 0, 1, 1, 7);
    m_correctionNet = makeAmount(QStringLiteral("edtKorektaNetto"), false);
    m_correctionVat = makeAmount(QStringLiteral("edtKorektaVAT"), false);
    m_correctionGross = makeAmount(QStringLiteral("edtKorektaBrutto"), false);
    grid->addWidget(makeLabel(QStringLiteral("Label76"), QStringLiteral("Różnica netto")), 1, 0);
    grid->addWidget(m_correctionNet, 1, 1);
    grid->addWidget(makeLabel(QStringLiteral("Label77"), QStringLiteral("Różnica VAT")), 1, 2);
    grid->addWidget(m_correctionVat, 1, 3);
    grid->addWidget(makeLabel(QStringLiteral("Label78"), QStringLiteral("Różnica brutto")), 1, 4);
    auto *value = makeLabel(QStringLiteral("Label44"), QStringLiteral("Różnica wartości"));
    value->hide();
    grid->addWidget(value, 1, 5);
    grid->addWidget(m_correctionGross, 1, 6);
    // The empty last column takes the spare width, which keeps the amounts close to their
    // captions.
    grid->setColumnStretch(7, 1);
    grid->setRowStretch(2, 1);
    connect(m_reason, &QLineEdit::textEdited, m_panel, &IssuingKindPanel::setCorrectionReason);
    return page;
}

QWidget *IssuingLowerPages::buildOrder()
{
    auto *page = new QWidget;
    auto *row = new QHBoxLayout(page);
    m_orderRemarks = makeMemo(QStringLiteral("MemoKlient"), 1000);
    m_sellerInformation = makeMemo(QStringLiteral("MemoSprzedawca"), 1000);
    auto *left = new QVBoxLayout;
    left->addWidget(makeLabel(QStringLiteral("Label90"), QStringLiteral("Uwagi na zleceniu"),
                              m_orderRemarks));
    left->addWidget(m_orderRemarks);
    auto *right = new QVBoxLayout;
    right->addWidget(makeLabel(QStringLiteral("Label91"),
                               QStringLiteral("Informacje dodatkowe dla sprzedawcy"),
                               m_sellerInformation));
    right->addWidget(m_sellerInformation);
    row->addLayout(left);
    row->addLayout(right);
    // A plain text edit has no signal for typing alone. textChanged reports text set by code too,
    // so such a fill reaches the panel unless signals are blocked.
    connect(m_orderRemarks, &QPlainTextEdit::textChanged, this,
            [this] { m_panel->setOrderRemarks(m_orderRemarks->toPlainText()); });
    connect(m_sellerInformation, &QPlainTextEdit::textChanged, this,
            [this] { m_panel->setSellerInformation(m_sellerInformation->toPlainText()); });
    return page;
}

QWidget *IssuingLowerPages::buildServiceTerms()
{
    auto *page = new QWidget;
    auto *row = new QHBoxLayout(page);
    auto *group = new QGroupBox;
    group->setObjectName(QStringLiteral("GroupBox45"));
    // Qt enables a button only if its group is enabled too, so both flags have to be set before a
    // paragraph can be chosen.
    group->setEnabled(false);
    auto *buttons = new QGridLayout(group);
    m_serviceMemo = makeMemo(QStringLiteral("dbMemoWS"), ServiceTerms::maxLength);
    m_serviceMemo->setEnabled(false);
    // Paragraph numbers start at 1, and the object names, the captions and choose() use the same
    // number.
    for (int paragraph = 1; paragraph <= ServiceTerms::paragraphCount; ++paragraph) {
        auto *button = new QToolButton;
        button->setObjectName(QStringLiteral("P%1").arg(paragraph));
        button->setText(QStringLiteral("§%1").arg(paragraph));
        button->setEnabled(false);
        // A click must take the focus from the memo: the memo's focus-out handler then stores the
        // paragraph being left before choose() switches to another one.
        button->setFocusPolicy(Qt::StrongFocus);
        // Five buttons to a row: paragraph 5 goes to row 0, column 4, and paragraph 7 to row 1,
        // column 1.
        buttons->addWidget(button, (paragraph - 1) / 5, (paragraph - 1) % 5);
        connect(button, &QToolButton::clicked, this, [this, paragraph] {
            m_serviceTerms.choose(paragraph);
            showServiceParagraph();
        });
    }
    auto *confirm = new QToolButton;
    confirm->setObjectName(QStringLiteral("SpeedButton142"));
    confirm->setText(QStringLiteral("Potwierdź zmianę"));
    confirm->setFocusPolicy(Qt::StrongFocus);
    m_servicePrinted = new QCheckBox(QStringLiteral("Drukuj warunki serwisu na zleceniu"));
    m_servicePrinted->setObjectName(QStringLiteral("checkWarunkiSerwisu"));
    m_servicePrinted->setEnabled(false);
    auto *side = new QVBoxLayout;
    side->addWidget(group);
    side->addWidget(confirm);
    side->addWidget(m_servicePrinted);
    side->addStretch(1);
    row->addLayout(side);
    row->addWidget(m_serviceMemo, 1);
    // Each change is passed on at once, but store() is called only when the memo loses the focus
    // or the confirm button is clicked.
    connect(m_serviceMemo, &QPlainTextEdit::textChanged, this,
            [this] { m_serviceTerms.setText(m_serviceMemo->toPlainText()); });
    onFocusOut(m_serviceMemo, [this] { m_serviceTerms.store(); });
    connect(confirm, &QToolButton::clicked, this, [this] { m_serviceTerms.store(); });
    // A static function, so the setting belongs to no single ServiceTerms object; sync reads it
    // back the same way.
    connect(m_servicePrinted, &QCheckBox::clicked, this, &ServiceTerms::setPrinted);
    return page;
}

void IssuingLowerPages::showServiceParagraph()
{
    // Set on each call and before the text is read, so that the paragraph is looked up for the
    // panel's present edition.
    m_serviceTerms.setEdition(m_panel->edition());
    showMemoText(m_serviceMemo, m_serviceTerms.text());
}

QWidget *IssuingLowerPages::buildExemption()
{
    auto *page = new QWidget;
    auto *grid = new QGridLayout(page);
    m_exemptionShown = new QCheckBox(QStringLiteral("Umieść podstawę na fakturze"));
    m_exemptionShown->setObjectName(QStringLiteral("cbTaxExemptionVisibility"));
    m_exemptionType = new QComboBox;
    m_exemptionType->setObjectName(QStringLiteral("cbbTaxExemption"));
    // The index of the entry is what the panel keeps and what is saved among the tab's defaults,
    // so new entries belong at the end and the order must stay.
    m_exemptionType->addItems({QStringLiteral("przepis ustawy albo aktu wydanego na jej podstawie"),
                               QStringLiteral("przepis dyrektywy 2006/112/WE"),
                               QStringLiteral("inna podstawa prawna")});
    m_exemptionBasis = makeMemo(QStringLiteral("edtTaxExemption"), 500);
    grid->addWidget(m_exemptionShown, 0, 0);
    grid->addWidget(m_exemptionType, 0, 1);
    grid->addWidget(m_exemptionBasis, 1, 0, 1, 3);
    grid->setColumnStretch(2, 1);
    connect(m_exemptionShown, &QCheckBox::clicked, m_panel,
            &IssuingKindPanel::exemptionVisibilityClicked);
    // activated reports a user's choice only. Code that sets the index and wants the panel to know
    // has to emit it, as the loading of the defaults does.
    connect(m_exemptionType, qOverload<int>(&QComboBox::activated), m_panel,
            &IssuingKindPanel::setExemptionType);
    connect(m_exemptionBasis, &QPlainTextEdit::textChanged, this,
            [this] { m_panel->setExemptionBasis(m_exemptionBasis->toPlainText()); });
    return page;
}

// ---- State --------------------------------------------------------------------------------

void IssuingLowerPages::setActions(IssuingActions *actions)
{
    // The object is only referred to, not owned. Null is accepted, as each use of the pointer in
    // the pages tests it first.
    m_actions = actions;
    syncTexts();
}

void IssuingLowerPages::syncTexts()
{
    if (!m_actions)
        return;
    showOwnTexts();
    // The number of copies is refreshed here and after its own edits but not in sync, so a copy
    // count changed elsewhere needs a call of this method.
    const QSignalBlocker block(m_copies);
    m_copies->setEditText(QString::number(m_actions->copies()));
    showRemarksMode();
}

// The remarks and the additional text follow a stored document loaded and the tab's own
// texts put back after it.
void IssuingLowerPages::showOwnTexts()
{
    if (!m_actions)
        return;
    showMemoText(m_remarks, m_actions->remarksText());
    showMemoText(m_additional, m_actions->additionalText());
    showChecked(m_additionalOn, m_actions->additionalTextEnabled());
}

// Brings all pages up to date from the controller, the panel and the currency group. It runs for
// the signals of all three, often several times for one action, so costly steps compare before
// they change anything and the height is fitted later.
void IssuingLowerPages::sync()
{
    const KindLayout &layout = m_panel->layout();
    // Showing or hiding a page lays out and redraws the whole of the pages, even
    // when nothing changes: a page is touched only when its visibility does, and
    // each page is set once.
    for (int i = 0; i < 6; ++i) {
        bool visible = layout.pageVisible[i];
        // The exemption basis matters only while an exempt line is on the document.
        if (i == LowerExemption)
            visible = visible && m_tab->showsTaxExemption();
        if (isTabVisible(i) != visible)
            setTabVisible(i, visible);
    }
    // Each new layout shows its page; between layouts the user's choice stays.
    if (m_layoutSerial != m_panel->layoutSerial()) {
        m_layoutSerial = m_panel->layoutSerial();
        setCurrentIndex(layout.currentPage);
    }

    const IssuingTotals &totals = m_tab->totals();
    showLineText(m_net, totals.net);
    showLineText(m_vat, totals.vat);
    showLineText(m_gross, totals.gross);
    // An amount being typed must not be overwritten by the controller's version of it; the field
    // is refreshed when editing finishes.
    if (!m_paid->hasFocus())
        showLineText(m_paid, totals.paid);
    showLineText(m_previousAdvances, totals.previousAdvances);
    showLineText(m_remaining, totals.remaining);
    showLineText(m_correctionNet, totals.correctionNet);
    showLineText(m_correctionVat, totals.correctionVat);
    showLineText(m_correctionGross, totals.correctionGross);
    showChecked(m_printPaid, totals.printPaid);
    m_paidLabel->setText(layout.paidLabel);
    m_previousLabel->setText(layout.previousAdvancesLabel);
    m_previousAdvances->setVisible(layout.previousAdvancesVisible);
    m_previousLabel->setVisible(layout.previousAdvancesVisible);
    m_paid->setVisible(layout.paidVisible);
    m_paidLabel->setVisible(layout.paidVisible);
    m_remaining->setVisible(layout.remainingVisible);
    m_remainingLabel->setVisible(layout.remainingVisible);
    m_printPaid->setVisible(layout.printPaidVisible);
    // In edition 1 the visibility of this label is not taken from the layout, as
    // arrangeBillsSummary uses it to caption the value.
    if (m_panel->edition() != 1)
        m_netLabel->setVisible(layout.netCaptionVisible);
    const QString symbol = m_tab->currencyGroup().state().symbol;
    for (const auto &[amount, unit] : std::as_const(m_currencyTexts)) {
        unit->setText(symbol);
        // isHidden looks at the field's own flag. isVisible would also be false for fields on a
        // page that is not in front, and their units would then be hidden for no reason.
        unit->setVisible(!amount->isHidden());
    }

    m_remarksGroup->setEnabled(layout.remarksGroupEnabled);
    m_remarksTextButton->setEnabled(layout.remarksButtonsEnabled);
    m_remarksPictureButton->setEnabled(layout.remarksButtonsEnabled);
    m_remarksPictureButton->setVisible(layout.remarksPictureButtonVisible);
    showOwnTexts();
    showRemarksMode();
    m_additionalGroup->setVisible(layout.additionalTextVisible);

    const IssuingSignatures &signatures = m_tab->signatures();
    {
        const QSignalBlocker block(m_issuer);
        QStringList current;
        for (int i = 0; i < m_issuer->count(); ++i)
            current.append(m_issuer->itemText(i));
        // Refilling clears the edit field, so the list is rebuilt only when the choices differ;
        // the text is then put back below.
        if (current != signatures.issuerChoices) {
            m_issuer->clear();
            m_issuer->addItems(signatures.issuerChoices);
        }
        // Setting an equal text again would move the cursor to the end while the user types a
        // name.
        if (m_issuer->currentText() != signatures.vendorSignature)
            m_issuer->setEditText(signatures.vendorSignature);
    }
    showLineText(m_receiver, signatures.purchaserSignature);
    showChecked(m_printReceiver, signatures.printPurchaserName);
    m_issuerLabel->setText(layout.vendorNameLabel);
    m_printReceiver->setText(layout.printPurchaserNameCaption);
    m_signatures->setEnabled(layout.signaturesEnabled);

    const IssuingKindState &state = m_panel->state();
    showLineText(m_weight, state.parcelWeight);
    showLineText(m_terms, state.deliveryTerms);
    showLineText(m_reason, state.correctionReason);
    showMemoText(m_orderRemarks, state.orderRemarks);
    showMemoText(m_sellerInformation, state.sellerInformation);
    showChecked(m_exemptionShown, state.exemptionShown);
    m_exemptionShown->setEnabled(layout.exemptionVisibilityEnabled);
    // Type and basis can be edited only when the basis is to be shown and the layout allows it;
    // one of the two alone leaves them disabled.
    const bool exemptionOn = state.exemptionShown && layout.exemptionEditable;
    m_exemptionType->setEnabled(exemptionOn);
    m_exemptionBasis->setEnabled(exemptionOn);
    {
        // The state is only being shown here, so listeners to the combo's index must not take it
        // for a change.
        const QSignalBlocker block(m_exemptionType);
        m_exemptionType->setCurrentIndex(state.exemptionType);
    }
    showMemoText(m_exemptionBasis, state.exemptionBasis);
    showChecked(m_servicePrinted, ServiceTerms::printed());
    // The paragraph is not reloaded under the user's cursor, as that would replace text not yet
    // stored.
    if (currentIndex() == LowerServiceTerms && !m_serviceMemo->hasFocus())
        showServiceParagraph();
    // Another kind may caption the signatures or show other totals: the height is
    // fitted once the pages have taken their new layout.
    if (!m_fitPending) {
        // Several calls before the event loop runs again share one queued fit. The flag is cleared
        // before fitting, so a sync caused by the fit itself can queue another, and with this as
        // context the call is dropped if the widget is destroyed first.
        m_fitPending = true;
        QMetaObject::invokeMethod(this, [this] {
            m_fitPending = false;
            fitHeight();
        }, Qt::QueuedConnection);
    }
}
