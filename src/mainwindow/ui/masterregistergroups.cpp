/*
 * Keeps the group filter and the default record of the purchasers and goods pages. The chosen
 * group goes into a static filter of the goods or purchaser class, and the register is searched
 * again afterwards, so the filter must be set before the search. The default goes to the same
 * classes and to the ini file. Sellers have neither combo.
 */
#include "masterregisterpage.h"

#include <auxdocs/ui/summaryactions.h>
#include <frame/inifile.h>
#include <frame/logging.h>
#include <issuing/controller/issuinglookups.h>
#include <issuing/controller/issuingtabcontroller.h>
#include <masterdata/group.h>
#include <masterdata/purchaser.h>
#include <masterdata/towar.h>
#include <masterdata/ui/choicelistmodel.h>
#include <masterdata/ui/combochoicelist.h>
#include <masterdata/ui/tformgroupassign.h>

#include <QComboBox>
#include <QLineEdit>

#include <exception>

namespace {

using Kind = MasterRegister::Kind;

} // namespace

void MasterRegisterPage::fillFilterCombo()
{
    const int groups = m_kind == Kind::Goods ? GoodsGroups : PurchaserGroups;
    ComboChoiceList filter(cbFilter);
    fillGroupComboBox(groups, filter, true);
}

void MasterRegisterPage::fillDefaultCombo()
{
    // Filling changes the combo's text, and an unblocked change would run defaultChanged and write
    // the ini file.
    const QSignalBlocker quiet(cbDefault);
    const QString remembered = m_kind == Kind::Goods ? towar::getDefault()
                                                     : Purchaser::getDefault();
    // An empty entry, then every goods or purchaser, read when the combo is reached.
    const LazyIdentList choices = m_kind == Kind::Goods
        ? IssuingLookups::goodsIdents(DbContext::main(), getGroupSettings(GoodsGroups)->allLabel())
        : LazyIdentList::withLeadingEmpty(IssuingLookups::purchaserIdents(
              DbContext::main(), getGroupSettings(PurchaserGroups)->allLabel()));
    showChoiceItems(cbDefault, m_defaultChoices, choices, remembered);
}

void MasterRegisterPage::groupFilterChanged()
{
    applyGroupFilter();
    m_register->search(edtWanted->text());
    selectCurrent();
}

void MasterRegisterPage::applyGroupFilter()
{
    const int groups = m_kind == Kind::Goods ? GoodsGroups : PurchaserGroups;
    // An empty text falls back to the first entry. If the combo has no entries the text stays
    // empty, and the label for all groups is used below.
    if (cbFilter->currentText().isEmpty()) {
        const QSignalBlocker quiet(cbFilter);
        cbFilter->setCurrentIndex(0);
    }
    const QString group = cbFilter->currentText().isEmpty()
                                  ? getGroupSettings(groups)->allLabel()
                                  : cbFilter->currentText();
    if (m_kind == Kind::Goods)
        towar::setGroupFilter(group);
    else
        Purchaser::setGroupFilter(group);
}

int MasterRegisterPage::groupFilterIndex() const
{
    return cbFilter ? cbFilter->currentIndex() : -1;
}

void MasterRegisterPage::restoreGroupFilter(int index)
{
    if (!cbFilter)
        return;
    {
        const QSignalBlocker quiet(cbFilter);
        // With 3 entries, index 2 is kept, while 3 or -1 becomes 0. Signals are blocked here
        // because the filter is applied explicitly below.
        cbFilter->setCurrentIndex(index >= 0 && index < cbFilter->count() ? index : 0);
    }
    // A hidden page reads its register when it is shown: a start reads no
    // purchasers or goods.
    if (isVisible())
        groupFilterChanged();
    else
        applyGroupFilter();
}

void MasterRegisterPage::editGroups()
{
    showGroupAssignDialog(this, m_kind == Kind::Goods ? GoodsGroups : PurchaserGroups,
                          previewGroupSummary);
    // The dialog may have changed the groups, so the filter is refilled before it is applied and
    // the list searched.
    fillFilterCombo();
    groupFilterChanged();
    if (m_issuing)
        m_issuing->refillIssuingCombos();
}

void MasterRegisterPage::defaultChanged(const QString &text)
{
    const bool goods = m_kind == Kind::Goods;
    if (goods)
        towar::setDefault(text);
    else
        Purchaser::setDefault(text);
    // The ini file from setServices comes first, then the program's own. With neither, the default
    // is not written to a file.
    IIniFile *ini = m_iniFile ? m_iniFile : getIniFile();
    if (!ini)
        return;
    try {
        ini->setString(goods ? QStringLiteral("Towary") : QStringLiteral("Kontrahenci"),
                       goods ? QStringLiteral("UlubionyTowar")
                             : QStringLiteral("UlubionyKontrahent"),
                       text);
    } catch (const std::exception &e) {
        getLogging().error(QStringLiteral("BrindelCode\\Unit1 TFormMain::defaultChanged ")
                           + QString::fromUtf8(e.what()));
    }
}
