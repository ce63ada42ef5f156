/*
 * Builds the group of document-kind controls and keeps it in step with the controller and the kind
 * panel. A user's change calls a handler of one of them, their stateChanged or layoutChanged
 * signal runs sync, and sync shows the resulting state and layout again. To keep this loop from
 * feeding itself, the controls are connected through signals that fire on user action only, and
 * showText blocks signals as well. Two of the rows are widgets of their own, so that a row with
 * nothing to show can disappear.
 */
#include "issuingkindgroup.h"

#include <issuing/controller/issuingkindpanel.h>
#include <issuing/controller/issuingtabcontroller.h>
#include <mainwindow/ui/issuingwidgets.h>

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>

namespace {

QComboBox *makeList(const QString &name, const QStringList &items, bool editable = false)
{
    // Created without a parent; the layout it is added to gives it one.
    auto *combo = new QComboBox;
    combo->setObjectName(name);
    combo->setEditable(editable);
    // Without this, Enter in an editable combo would add the typed text to its list.
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->addItems(items);
    combo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    return combo;
}

QCheckBox *makeCheck(const QString &name, const QString &caption)
{
    auto *box = new QCheckBox(caption);
    box->setObjectName(name);
    return box;
}

void showText(QComboBox *combo, const QString &text)
{
    // Filling in state must not look like a change made by the user.
    const QSignalBlocker block(combo);
    const int index = combo->findText(text, Qt::MatchFixedString);
    if (combo->isEditable()) {
        // setEditText moves the cursor to the end. As sync also runs while the user types, writing
        // an equal text again would make editing in the middle of a title impossible.
        if (combo->currentText() != text)
            combo->setEditText(text);
    } else {
        // A text that is not in the list gives -1, which leaves a fixed list with nothing
        // selected.
        combo->setCurrentIndex(index);
    }
}

// A row is shown while one of its controls is.
void showRow(QWidget *row)
{
    bool any = false;
    // isHidden tells whether the child itself was hidden. isVisible would be false for each child
    // of a hidden row, and a row once hidden could not come back.
    for (QWidget *child : row->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
        any = any || !child->isHidden();
    row->setVisible(any);
}

} // namespace

IssuingKindGroup::IssuingKindGroup(IssuingTabController *tab, IssuingKindPanel *panel,
                                   QWidget *parent)
    : QGroupBox(parent), m_tab(tab), m_panel(panel)
{
    setObjectName(QStringLiteral("GroupBox3"));
    m_grid = new QGridLayout(this);
    m_grid->setContentsMargins(6, 4, 6, 4);
    m_grid->setVerticalSpacing(3);

    auto *label = new QLabel(QStringLiteral("Rodzaj dokumentu"));
    label->setObjectName(QStringLiteral("Label94"));
    // Starts empty; sync fills in the kinds the controller offers.
    m_kind = makeList(QStringLiteral("comboRodzaj"), {});
    m_kind->setMaxVisibleItems(14);
    m_kind->setMinimumContentsLength(12);
    label->setBuddy(m_kind);
    m_correction = new QLabel(QStringLiteral("Faktura korygująca"));
    m_correction->setObjectName(QStringLiteral("Labelkorekta"));
    QFont bold = m_correction->font();
    bold.setBold(true);
    m_correction->setFont(bold);
    m_duplicate = makeCheck(QStringLiteral("checkDuplikat"), QStringLiteral("duplikat"));
    m_proforma = makeCheck(QStringLiteral("checkProforma"), QStringLiteral("pro-forma"));
    auto *first = new QHBoxLayout;
    first->addWidget(label);
    first->addWidget(m_kind);
    first->addWidget(m_correction);
    first->addStretch(1);
    m_grid->addLayout(first, 0, 0);
    m_options = new QHBoxLayout;
    m_options->addWidget(m_duplicate);
    m_options->addWidget(m_proforma);
    // This stretch must stay the last item: addPrintOption inserts in front of it.
    m_options->addStretch(1);
    // Grid rows 1 and 2 are left for m_row2 and m_row3, so the print options stand below them.
    m_grid->addLayout(m_options, 3, 0);

    m_row2 = new QWidget;
    auto *second = new QHBoxLayout(m_row2);
    second->setContentsMargins(0, 0, 0, 0);
    m_procedure = makeList(QStringLiteral("TypFaktury"), IssuingKindPanel::procedureChoices());
    m_fund = makeCheck(QStringLiteral("checkRR"), QStringLiteral("fundusz"));
    m_printNip = makeCheck(QStringLiteral("checkNIPNabywcy"), QStringLiteral("drukuj NIP nabywcy"));
    m_orderTitle = makeList(QStringLiteral("ComboZlecenie"), IssuingKindPanel::orderTitleChoices(),
                            true);
    m_orderTitle->setToolTip(QStringLiteral("Tytuł na wydruku dokumentu"));
    m_country = makeList(QStringLiteral("cbbTypZagraniczne"), IssuingKindPanel::countryChoices());
    m_goodsIssueTitle = makeList(QStringLiteral("cbWydanie"),
                                 IssuingKindPanel::goodsIssueTitleChoices(), true);
    // lineEdit() is null for a fixed list; it exists here because the combo was made editable.
    m_goodsIssueTitle->lineEdit()->setMaxLength(50);
    // The order here is the order on screen. The casts give the braced list one common type.
    for (QWidget *widget : {static_cast<QWidget *>(m_procedure), static_cast<QWidget *>(m_fund),
                            static_cast<QWidget *>(m_printNip),
                            static_cast<QWidget *>(m_orderTitle),
                            static_cast<QWidget *>(m_country),
                            static_cast<QWidget *>(m_goodsIssueTitle)})
        second->addWidget(widget);
    second->addStretch(1);
    m_grid->addWidget(m_row2, 1, 0);

    m_row3 = new QWidget;
    auto *third = new QHBoxLayout(m_row3);
    third->setContentsMargins(0, 0, 0, 0);
    m_language = makeList(QStringLiteral("ComboJezyk"), IssuingKindPanel::languageChoices());
    m_gb = makeList(QStringLiteral("cbbWystawRodzajGB"), {QStringLiteral("VAT"),
                                                          QStringLiteral("No VAT")});
    m_de = makeList(QStringLiteral("cbbWystawRodzajNiemcy"), {QStringLiteral("Rechnung")});
    m_ie = makeList(QStringLiteral("cbbWystawRodzajIrlandia"), {QStringLiteral("standard"),
                                                                QStringLiteral("rachunek")});
    m_advanceStage = makeList(QStringLiteral("cbbWystawZaliczkowaType"),
                              IssuingKindPanel::advanceStageChoices());
    m_prices = makeCheck(QStringLiteral("chbCeny"), QStringLiteral("Ceny na wydruku"));
    for (QWidget *widget : {static_cast<QWidget *>(m_language), static_cast<QWidget *>(m_gb),
                            static_cast<QWidget *>(m_de), static_cast<QWidget *>(m_ie),
                            static_cast<QWidget *>(m_advanceStage),
                            static_cast<QWidget *>(m_prices)})
        third->addWidget(widget);
    third->addStretch(1);
    m_grid->addWidget(m_row3, 2, 0);

    // textActivated comes from a user's choice and not from an index set by code, so sync does not
    // call the handler again.
    connect(m_kind, &QComboBox::textActivated, m_tab, &IssuingTabController::documentKindChanged);
    connect(m_procedure, &QComboBox::textActivated, m_panel, &IssuingKindPanel::procedureChanged);
    connect(m_fund, &QCheckBox::clicked, m_panel, &IssuingKindPanel::fundClicked);
    connect(m_printNip, &QCheckBox::clicked, m_panel, &IssuingKindPanel::printBuyerNipClicked);
    connect(m_orderTitle, &QComboBox::textActivated, m_panel,
            &IssuingKindPanel::orderTitleChanged);
    // An editable combo needs two connections: textActivated covers a pick from the list,
    // textEdited covers typing.
    connect(m_orderTitle->lineEdit(), &QLineEdit::textEdited, m_panel,
            &IssuingKindPanel::orderTitleChanged);
    connect(m_country, &QComboBox::textActivated, m_panel, &IssuingKindPanel::countryChanged);
    connect(m_goodsIssueTitle, &QComboBox::textActivated, m_panel,
            &IssuingKindPanel::goodsIssueTitleChanged);
    connect(m_goodsIssueTitle->lineEdit(), &QLineEdit::textEdited, m_panel,
            &IssuingKindPanel::goodsIssueTitleChanged);
    connect(m_language, &QComboBox::textActivated, m_panel, &IssuingKindPanel::languageChanged);
    // The German variant combo takes the British combo's VAT choice.
    connect(m_gb, &QComboBox::textActivated, m_panel, &IssuingKindPanel::gbVariantChanged);
    connect(m_de, &QComboBox::textActivated, this,
            [this] { m_panel->gbVariantChanged(m_gb->currentText()); });
    connect(m_ie, &QComboBox::textActivated, m_panel, &IssuingKindPanel::ieVariantChanged);
    connect(m_advanceStage, &QComboBox::textActivated, m_panel,
            &IssuingKindPanel::advanceStageChosen);
    connect(m_prices, &QCheckBox::clicked, m_panel, &IssuingKindPanel::pricesClicked);
    connect(m_duplicate, &QCheckBox::clicked, m_panel, &IssuingKindPanel::duplicateClicked);
    connect(m_proforma, &QCheckBox::clicked, m_panel, &IssuingKindPanel::proformaClicked);
    connect(m_panel, &IssuingKindPanel::layoutChanged, this, &IssuingKindGroup::sync);
    connect(m_tab, &IssuingTabController::stateChanged, this, &IssuingKindGroup::sync);
    // The first fill: until now the controls show neither state nor layout.
    sync();
}

void IssuingKindGroup::addPrintOption(QWidget *widget)
{
    // The last item is the stretch. With two boxes and the stretch, count() is 3 and the widget
    // goes in at index 2; the next one goes in at 3, so options keep the order in which they were
    // added.
    m_options->insertWidget(m_options->count() - 1, widget);
}

void IssuingKindGroup::sync()
{
    const IssuingKindState &state = m_panel->state();
    const KindLayout &layout = m_panel->layout();

    // The kind comes from the controller's header, while the other values shown here come from the
    // panel's state.
    showComboItems(m_kind, m_tab->kindChoices(), m_tab->header().kind);
    m_kind->setVisible(layout.kindComboVisible);
    m_kind->setEnabled(layout.kindComboEnabled);
    m_correction->setVisible(layout.correctionLabelVisible);

    showText(m_procedure, state.procedure);
    m_procedure->setVisible(layout.procedureVisible);
    showChecked(m_fund, state.fund);
    m_fund->setVisible(layout.fundVisible);
    showChecked(m_printNip, state.printBuyerNip);
    m_printNip->setVisible(layout.printBuyerNipVisible);
    showText(m_orderTitle, state.orderTitle);
    m_orderTitle->setVisible(layout.orderTitleVisible);
    showText(m_country, state.country);
    m_country->setVisible(layout.foreignCountryVisible);
    showText(m_goodsIssueTitle, state.goodsIssueTitle);
    m_goodsIssueTitle->setVisible(layout.goodsIssueTitleVisible);

    // The print language stands in the second row for export invoices.
    QHBoxLayout *languageRow = static_cast<QHBoxLayout *>(
        (layout.languageRow == LanguageRow::Row2 ? m_row2 : m_row3)->layout());
    // Moved only when it stands in the wrong row, and always to the front. Inserting it gives it a
    // new parent, and Qt hides a widget when its parent changes, so setVisible has to follow the
    // move.
    if (m_language->parentWidget() != languageRow->parentWidget())
        languageRow->insertWidget(0, m_language);
    showText(m_language, state.language);
    m_language->setVisible(layout.languageVisible);
    showText(m_gb, state.gbVariant);
    m_gb->setVisible(layout.gbVariantVisible);
    // Only its visibility is set: the list has a single item and the VAT choice stays in m_gb.
    m_de->setVisible(layout.deVariantVisible);
    showText(m_ie, state.ieVariant);
    m_ie->setVisible(layout.ieVariantVisible);
    showText(m_advanceStage, state.advanceStage);
    m_advanceStage->setVisible(layout.advanceStageVisible);
    showChecked(m_prices, state.prices);
    m_prices->setVisible(layout.pricesVisible);
    showChecked(m_duplicate, state.duplicate);
    m_duplicate->setVisible(layout.duplicateVisible);
    showChecked(m_proforma, state.proforma);
    m_proforma->setVisible(layout.proformaVisible);
    m_proforma->setEnabled(layout.proformaEnabled);

    // Must come last, because showRow reads the hidden flags set above, including that of the
    // language combo in its new row.
    showRow(m_row2);
    showRow(m_row3);
}
