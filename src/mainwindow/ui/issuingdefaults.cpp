/*
 * Moves the issuing tab's defaults between the ini file, one settings record and the live tab.
 * Loading pushes what it reads through the handlers of the controller and the kind panel, or
 * through a widget's own signals, so that dependent state follows, and ends with a snapshot of the
 * result. Saving writes the present state back under the same keys, or that snapshot while a
 * stored document is being edited. Widgets are found by object name in the window, so they must
 * exist before loading, and loading must come before saving.
 */
#include "issuingdefaults.h"

#include <documents/documenttypes.h>
#include <documents/idocumentitems.h>
#include <documents/kindtables.h>
#include <documents/printsettings.h>
#include <frame/inifile.h>
#include <frame/settings.h>
#include <issuing/controller/issuingkindpanel.h>
#include <issuing/controller/issuingtabcontroller.h>
#include <masterdata/purchaser.h>
#include <masterdata/towar.h>
#include <masterdata/vendor.h>

#include <QCheckBox>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QWidget>

#include <algorithm>
#include <utility>

namespace {

const QString s_main = QStringLiteral("Main");
const QString s_admin = QStringLiteral("Admin");
const QString s_foreign = QStringLiteral("Zagraniczna");
// A record name in the settings store; the three constants above are ini sections.
const QString s_taxExemption = QStringLiteral("TaxExemption");

// The check boxes of the tab kept in section "Main" and the default of each when the key
// is missing: on, off, the box's own design state, or on in the bills edition only.
enum class Missing { Off, On, State, OnForBills };
struct BoxKey
{
    const char *key;
    const char *box;
    Missing missing;
};
// Both load and save walk this table, and a box not found is skipped without a message: renaming a
// widget's object name stops its key being read and written.
const BoxKey s_boxes[] = {
        {"Czysc", "checkCzysc", Missing::On},
        {"DrukujKursy", "checkDrukujKurs", Missing::State},
        {"DrukujKursyTabela", "checkTabelaKursy", Missing::State},
        {"checkWplacono", "checkWplacono", Missing::State},
        {"POMNZ", "chkDrukujImieNabywcy", Missing::On},
        {"chkDodatkowy", "chkDodatkowy", Missing::Off},
        {"bWS", "checkWarunkiSerwisu", Missing::Off},
        {"PowodZwolnieniaWybrany", "cbTaxExemptionVisibility", Missing::On},
        {"DrukujRachunek", "chkDrukujRachunek", Missing::OnForBills},
};

// The item of the combo whose text equals the text, case ignored; empty when none.
QString itemOf(const QComboBox *combo, const QString &text)
{
    if (!combo)
        return QString();
    // MatchFixedString ignores case; returning the item's own text gives the handlers the spelling
    // used in the list.
    const int index = combo->findText(text, Qt::MatchFixedString);
    return index >= 0 ? combo->itemText(index) : QString();
}

} // namespace

IssuingDefaults::IssuingDefaults(IssuingTabController &tab, QWidget *window, int edition)
    : m_tab(tab), m_window(window), m_edition(edition)
{
}

// Each step fires its handlers at once and so works on the state left by the steps before it;
// moving one changes what its handler finds.
void IssuingDefaults::load(const IIniFile &ini, ISettings *settings)
{
    IssuingKindPanel &panel = m_tab.kindPanel();
    const QStringList procedures = IssuingKindPanel::procedureChoices();
    // Stored as an index into the list, so reordering the choices changes what existing files
    // mean. An index outside the list, such as -1, leaves the panel's procedure as it is.
    const int procedure = ini.getInt(s_admin, QStringLiteral("Typ faktury2"), 0);
    if (procedure >= 0 && procedure < procedures.size())
        panel.procedureChanged(procedures.at(procedure));
    const QStringList languages = IssuingKindPanel::languageChoices();
    const int language = ini.getInt(s_admin, QStringLiteral("Jezyk"), 0);
    if (language >= 0 && language < languages.size())
        panel.languageChanged(languages.at(language));

    m_tab.paymentFormChanged(ini.getString(s_main, QStringLiteral("FormaPl"),
                                           QStringLiteral("gotówką")));
    m_tab.paymentTermChanged(ini.getString(s_main, QStringLiteral("TerminPl"),
                                           QStringLiteral("Zgodnie z umową")));

    // A box is set as a user's click sets it: its own handlers run.
    for (const BoxKey &entry : s_boxes) {
        auto *box = m_window->findChild<QCheckBox *>(QLatin1String(entry.box));
        if (!box)
            continue;
        // Works out the value for an absent key. Without "DrukujRachunek", for example, edition 1
        // gets a ticked box and another edition an empty one.
        bool missing = entry.missing == Missing::On;
        if (entry.missing == Missing::State)
            missing = box->isChecked();
        else if (entry.missing == Missing::OnForBills)
            missing = m_edition == 1;
        const bool on = ini.getBool(s_main, QLatin1String(entry.key), missing);
        if (box->isChecked() == on)
            continue;
        box->setChecked(on);
        // setChecked emits toggled but not clicked, and handlers such as the one of checkWplacono
        // listen to clicked, so it is emitted by hand.
        emit box->clicked(on);
    }
    if (auto *type = m_window->findChild<QComboBox *>(QStringLiteral("cbbTaxExemption"))) {
        const int index = ini.getInt(s_main, QStringLiteral("PowodZwolnienia"), 0);
        if (index >= 0 && index < type->count() && index != type->currentIndex()) {
            type->setCurrentIndex(index);
            // setCurrentIndex does not emit activated, which is the signal the panel's exemption
            // type is connected to.
            emit type->activated(index);
        }
    }
    if (settings) {
        if (auto *basis = m_window->findChild<QPlainTextEdit *>(QStringLiteral("edtTaxExemption")))
            basis->setPlainText(settings->get(s_taxExemption).second);
    }

    // A positive number counts as 1 and the rest as 0: a stored 3 gives 1, a stored -1 gives 0.
    // Edition 1 does not read the key here.
    if (m_edition != 1)
        panel.setCalculationBasis(ini.getInt(s_main, QStringLiteral("LiczOd"), 0) > 0 ? 1 : 0);
    panel.selectDocumentKind(storedKindName(ini.getInt(s_main, QStringLiteral("CB_Rodzaj"),
                                                       defaultKind())));

    // The stored number becomes a name and the name an item of the combo. A missing combo or an
    // unlisted name gives an empty text, and the panel then keeps its country; the two variants
    // below work the same way.
    const QString country = itemOf(m_window->findChild<QComboBox *>(QStringLiteral("cbbTypZagraniczne")),
                                   foreignCountryName(ini.getInt(s_foreign, QStringLiteral("Kraj"), 0)));
    if (!country.isEmpty())
        panel.countryChanged(country);
    const QString gb = itemOf(m_window->findChild<QComboBox *>(QStringLiteral("cbbWystawRodzajGB")),
                              vatVariantName(ini.getInt(s_foreign, QStringLiteral("RodzajGB"), 1)));
    if (!gb.isEmpty())
        panel.gbVariantChanged(gb);
    const QString ie = itemOf(m_window->findChild<QComboBox *>(QStringLiteral("cbbWystawRodzajIrlandia")),
                              irelandVariantName(ini.getInt(s_foreign, QStringLiteral("RodzajIE"), 0)));
    if (!ie.isEmpty())
        panel.ieVariantChanged(ie);
    panel.orderTitleChanged(ini.getString(QStringLiteral("Zlecenia"), QStringLiteral("sNaglowek1"),
                                          QStringLiteral("Zlecenie")));
    const bool fund = ini.getBool(QStringLiteral("RolnikRyczalt"), QStringLiteral("Typ"), false);
    if (fund != panel.state().fund)
        panel.fundClicked(fund);

    // The defaults of the registers and of the new documents.
    Purchaser::setDefault(ini.getString(QStringLiteral("Kontrahenci"),
                                        QStringLiteral("UlubionyKontrahent"), QString()));
    towar::setDefault(ini.getString(QStringLiteral("Towary"), QStringLiteral("UlubionyTowar"),
                                    QString()));
    // A seller chosen before the start (none in the program) stays when the file names none.
    Vendor::setDefault(ini.getString(s_main, QStringLiteral("Id_sprzed"), Vendor::getDefault()));
    // Read back after the set, so that a seller chosen earlier is found too.
    const QString vendor = Vendor::getDefault();
    if (!vendor.isEmpty() && vendor != m_tab.parties().vendor)
        m_tab.setVendor(vendor);

    // Taken from the tab and not from the file, so it holds what the handlers accepted rather than
    // an index rejected above.
    m_loaded = current();
}

int IssuingDefaults::defaultKind() const
{
    return m_edition == 1 ? 4 : 0;
}

// A stored kind the edition does not offer (an unknown number among them) gives the
// edition's default kind, never an empty kind.
QString IssuingDefaults::storedKindName(int kind) const
{
    const QStringList offered = m_tab.kindChoices();
    // The stored kind is tried first, then the default: a stored kind not offered in edition 1
    // falls back to kind 4 if that is offered, else to the first kind in the list.
    for (const int candidate : {kind, defaultKind()}) {
        const QString name = documentKindName(candidate);
        if (offered.contains(name, Qt::CaseInsensitive))
            return name;
    }
    return offered.value(0);
}

// Reverses load: texts shown on the tab become the numbers kept in the file.
IssuingDefaults::Values IssuingDefaults::current() const
{
    const IssuingKindState &state = m_tab.kindPanel().state();
    Values values;
    // indexOf gives -1 for a text outside the list; it is stored as 0, the first choice.
    values.procedure = std::max(0, int(IssuingKindPanel::procedureChoices().indexOf(state.procedure)));
    values.language = std::max(0, int(IssuingKindPanel::languageChoices().indexOf(state.language)));
    values.paymentForm = m_tab.header().paymentForm;
    values.paymentTerm = m_tab.header().paymentTerm;
    values.kind = m_tab.items().types().kind;
    values.grossBasis = isGrossBasis(m_tab.calculationBasisText()) ? 1 : 0;
    values.country = foreignCountryOf(state.country.toLower());
    values.gbVariant = isVatVariant(state.gbVariant.toLower());
    values.ieVariant = irelandVariantOf(state.ieVariant.toLower());
    values.orderTitle = state.orderTitle;
    values.fund = state.fund;
    return values;
}

// The snapshot replaces only the fields of Values. Boxes, exemption type and basis are taken from
// the widgets, and the seller from the register's default, even while a stored document is shown.
void IssuingDefaults::save(IIniFile &ini, ISettings *settings) const
{
    // A stored document's kind, payment and texts are its own, not the tab's defaults.
    writeValues(ini, getPrintSettings()->editingStored ? m_loaded : current());
    for (const BoxKey &entry : s_boxes) {
        if (auto *box = m_window->findChild<QCheckBox *>(QLatin1String(entry.box)))
            ini.setBool(s_main, QLatin1String(entry.key), box->isChecked());
    }
    if (auto *type = m_window->findChild<QComboBox *>(QStringLiteral("cbbTaxExemption")))
        ini.setInt(s_main, QStringLiteral("PowodZwolnienia"), std::max(0, type->currentIndex()));
    ini.setString(s_main, QStringLiteral("Id_sprzed"), Vendor::getDefault());
    // The store writes its file only when it holds something: an unchanged basis adds
    // no record.
    if (settings) {
        if (auto *basis = m_window->findChild<QPlainTextEdit *>(QStringLiteral("edtTaxExemption"))) {
            const QString text = basis->toPlainText();
            // The flag is true exactly when there is text, so clearing a stored basis differs from
            // its record and is written as false with an empty text.
            if (settings->get(s_taxExemption) != std::make_pair(!text.isEmpty(), text))
                settings->set(s_taxExemption, !text.isEmpty(), text);
        }
    }
}

// Sections and keys must match those in load, or a value saved here is not found at the next
// start.
void IssuingDefaults::writeValues(IIniFile &ini, const Values &values) const
{
    ini.setInt(s_admin, QStringLiteral("Typ faktury2"), values.procedure);
    ini.setInt(s_admin, QStringLiteral("Jezyk"), values.language);
    ini.setInt(s_main, QStringLiteral("CB_Rodzaj"), values.kind);
    ini.setInt(s_main, QStringLiteral("LiczOd"), values.grossBasis);
    ini.setString(s_main, QStringLiteral("FormaPl"), values.paymentForm);
    ini.setString(s_main, QStringLiteral("TerminPl"), values.paymentTerm);
    ini.setInt(s_foreign, QStringLiteral("Kraj"), values.country);
    ini.setInt(s_foreign, QStringLiteral("RodzajGB"), values.gbVariant);
    ini.setInt(s_foreign, QStringLiteral("RodzajIE"), values.ieVariant);
    ini.setString(QStringLiteral("Zlecenia"), QStringLiteral("sNaglowek1"), values.orderTitle);
    ini.setBool(QStringLiteral("RolnikRyczalt"), QStringLiteral("Typ"), values.fund);
}
