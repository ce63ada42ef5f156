#pragma once

#include "jpkfixture.h"
#include "../frame/editionconfiguration.h"
#include "../issuing/issuingseed.h"

#include <auxdocs/rejestr.h>
#include <documents/advancedocumentitems.h>
#include <documents/currency.h>
#include <documents/documentheader.h>
#include <documents/documentitems.h>
#include <documents/documenttypes.h>
#include <documents/fakturazal.h>
#include <documents/iamendingdocument.h>
#include <documents/ifaktura.h>
#include <documents/iitem.h>
#include <documents/ireversedinvoice.h>
#include <documents/isalesamendingdocument.h>
#include <documents/signature.h>
#include <issuing/controller/editionsetup.h>
#include <issuing/controller/issuingactions.h>
#include <issuing/controller/issuingtabcontroller.h>
#include <issuing/stored/storeddocumentloader.h>
#include <issuing/workflows/correctionworkflow.h>
#include <jpk/jpkfa.h>
#include <jpk/jpkvat.h>
#include <registers/documentdelete.h>
#include <registers/gridselection.h>
#include <registers/registermodel.h>

#include <cmath>
#include <functional>
#include <memory>
#include <ostream>
#include <vector>

// Chains of corrections of every kind of corrected document, stored through
// the document classes the issuing tab saves with, deleted from their
// register and loaded back with "Popraw dokument"; and every view and file
// that books them, read once for all the chains of a database.

namespace ledger {

enum class Kind { Invoice, Bill, Rr, Advance, Final };

// What happens to a chain once it is stored. The middle one is the
// correction another one was made after: the first of two, the second of
// three.
enum class Action { None, MiddleDeleted, MiddleResaved, LastDeleted };

struct Money
{
    const char *code;
    int units;
    // The quote of the document and of its first, second and third correction.
    double quotes[4];
};

struct Case
{
    Kind kind;
    const Money *money;
    int chain;
    Action action;
};

inline const char *kindName(Kind kind)
{
    switch (kind) {
    case Kind::Invoice: return "invoice";
    case Kind::Bill: return "bill";
    case Kind::Rr: return "RR";
    case Kind::Advance: return "advance";
    case Kind::Final: return "final";
    }
    return "?";
}

// The kind by name in the test's name and its failures.
inline void PrintTo(Kind kind, std::ostream *out)
{
    *out << kindName(kind);
}

inline const char *actionName(Action action)
{
    switch (action) {
    case Action::None: return "";
    case Action::MiddleDeleted: return ", middle one deleted";
    case Action::MiddleResaved: return ", middle one saved again";
    case Action::LastDeleted: return ", last one deleted";
    }
    return "?";
}

inline QString describe(const Case &c)
{
    return QStringLiteral("%1 %2 %3 chain %4%5")
            .arg(QLatin1String(kindName(c.kind)), QLatin1String(c.money->code),
                 c.money->quotes[3] == c.money->quotes[0] ? QStringLiteral("rate kept")
                                                           : QStringLiteral("rate changed"))
            .arg(c.chain)
            .arg(QLatin1String(actionName(c.action)));
}

// The state (1 to 3) of the middle correction of a chain of two or three.
inline int middleOf(const Case &c)
{
    return c.chain == 2 ? 1 : 2;
}

// The rate of each kind's single line, and the net of the document and of
// its three corrections in the document's currency (forints a hundredfold).
// The advance invoices are paid whole, so their register row is the order.
inline QString rateOf(Kind kind)
{
    switch (kind) {
    case Kind::Bill: return QStringLiteral("zw.");
    case Kind::Rr: return QStringLiteral("7");
    case Kind::Final: return QStringLiteral("8");
    default: return QStringLiteral("23");
    }
}

inline double netOf(const Case &c, int state)
{
    static const double withGrosze[] = {1000.37, 900.11, 700.55, 400.03};
    static const double whole[] = {1000, 900, 700, 400};
    const bool advance = c.kind == Kind::Advance || c.kind == Kind::Final;
    return (advance ? whole[state] : withGrosze[state]) * (c.money->units == 100 ? 100 : 1);
}

inline qint64 cents(double value)
{
    return std::llround(value * 100);
}

struct Amounts
{
    qint64 net = 0;
    qint64 vat = 0;
    qint64 gross = 0;

    Amounts &operator+=(const Amounts &other)
    {
        net += other.net;
        vat += other.vat;
        gross += other.gross;
        return *this;
    }
};

inline std::ostream &operator<<(std::ostream &out, const Amounts &a)
{
    return out << "net " << a.net << " vat " << a.vat << " gross " << a.gross;
}

inline bool operator==(const Amounts &a, const Amounts &b)
{
    return a.net == b.net && a.vat == b.vat && a.gross == b.gross;
}

// Where a document of a case is found: its number, its key in the register
// (an RR correction is listed under its invoice's number) and its day.
struct Entry
{
    QString number;
    QString registerKey;
    QDate issued;
};

class StoredInvoice : public IFaktura
{
public:
    using IFaktura::IFaktura;
    std::pair<bool, QString> print(int) override { return {false, QString()}; }
};

class StoredCorrection : public ISalesAmendingDocument
{
public:
    using ISalesAmendingDocument::ISalesAmendingDocument;
    std::pair<bool, QString> print(int) override { return {false, QString()}; }
};

class StoredRrInvoice : public IReversedInvoice
{
public:
    using IReversedInvoice::IReversedInvoice;
    std::pair<bool, QString> print(int) override { return {false, QString()}; }
};

// The RR correction as the issuing tab's RR correction stores it.
class StoredRrCorrection : public IAmendingDocument
{
public:
    using IAmendingDocument::IAmendingDocument;
    bool save(bool ask) override
    {
        return IAmendingDocument::save(QStringLiteral("FAKTURY_KORYG_RR"),
                                       QStringLiteral("WYST_POZYCJE_KORYG_RR"), ask);
    }
    bool read(const QString &, bool) override { return false; }
    std::pair<bool, QString> print(int) override { return {false, QString()}; }
};

// The parts the issuing tab hands to a document: FIRMA's, for a party, on a day.
struct Parts
{
    Vendor *seller = new Vendor();
    Purchaser *buyer = new Purchaser();
    signature *sign = new signature();
    documentHeader *header = nullptr;

    Parts(const QString &party, const QDate &issued)
    {
        seller->load(QStringLiteral("FIRMA"), false);
        buyer->load(party, false);
        const QDateTime at(issued, QTime(12, 0));
        header = new documentHeader(QStringLiteral("Kraków"), QStringLiteral("przelewem"),
                                    QStringLiteral("7 dni"), at, at.addDays(7), at, QString(),
                                    QString(),
                                    QStringLiteral("Zakup towarów handlowych i materiałów"),
                                    QStringLiteral("10"), QString());
    }
    ~Parts()
    {
        seller->release();
        buyer->release();
        sign->release();
        header->release();
    }
    Parts(const Parts &) = delete;
    Parts &operator=(const Parts &) = delete;
};

// One line of `net` at the case's rate, in the case's currency at a state's quote.
inline void fill(documentItems &items, const Case &c, int state, int kind)
{
    items.types().kind = qint16(kind);
    // The tab's language choice, which holds a foreign language whatever
    // the kind prints in.
    items.types().printLanguage = 1;
    currency &money = items.getCurrency();
    money.setCode(QLatin1String(c.money->code));
    money.setRate(c.money->quotes[state]);
    money.setMultiplier(c.money->units);
    Iitem *item = items.newLine();
    item->setNazwa(QStringLiteral("Towar"));
    item->setJm(QStringLiteral("szt."));
    item->setIlosc(1);
    item->setNettoJedn(netOf(c, state));
    item->setVat(rateOf(c.kind));
    items.addLine(item);
    items.buildVatRates(false);
}

} // namespace ledger

class CorrectionLedgerTest : public JpkTest
{
protected:
    using Kind = ledger::Kind;
    using Case = ledger::Case;
    using Entry = ledger::Entry;
    using Amounts = ledger::Amounts;

    void SetUp() override
    {
        JpkTest::SetUp();
        addPurchaser(QStringLiteral("ROLNIK"), QStringLiteral("779-000-11-22"), QString(),
                     QStringLiteral("Jan Rolnik"));
        setUpIssuingPrint(env, printSettings, reports, previews);
        Vendor::setDefault(QStringLiteral("FIRMA"));
    }
    void TearDown() override
    {
        corrections.reset();
        loader.reset();
        actions.reset();
        tab.reset();
        edition.reset();
        setFormReports(nullptr);
        setCommonPrintSettings(nullptr);
        JpkTest::TearDown();
    }

    // The issuing tab of the edition that issues the kind: the bills
    // edition for bills, the invoicing edition for the others.
    void openTab(Kind kind)
    {
        const int number = kind == Kind::Bill ? 1 : 0;
        edition = std::make_unique<EditionConfiguration>(number);
        tab = std::make_unique<IssuingTabController>();
        tab->setEdition(number);
        tab->setKindChoices(editionKinds(number));
        // The codes of the rate table the user downloaded.
        tab->setCurrencyChoices({QStringLiteral("PLN"), QStringLiteral("EUR"),
                                 QStringLiteral("HUF")});
        actions = std::make_unique<IssuingActions>(*tab);
        tab->setTabActive(true);
        tab->setHeaderKind(editionKinds(number).first());
        actions->newDocument();
        loader = std::make_unique<StoredDocumentLoader>(*tab, *actions);
        corrections = std::make_unique<CorrectionWorkflow>(*tab, *actions, *loader);
    }

    static QString partyOf(Kind kind)
    {
        return kind == Kind::Rr ? QStringLiteral("ROLNIK") : QStringLiteral("ACME");
    }

    bool storeDocument(const Case &c, const QString &number);
    bool storeCorrection(const Case &c, const QString &document, const QString &number,
                         int state);
    DocumentDeleteResult deleteFromRegister(const Case &c, const QString &number);
    void resave(const Case &c, const QString &number);
    void refuseDelete(const Case &c, const QString &number, const QString &later);
    std::vector<std::vector<Entry>> storeCases(const std::vector<Case> &cases);

    // Every column of the correction's header and lines, as stored.
    QStringList storedCorrection(const Case &c, const QString &number);

    static QString key(const QString &number, const QDate &issued)
    {
        return number.trimmed() + QLatin1Char('@') + issued.toString(Qt::ISODate);
    }

    QMap<QString, Amounts> rowsOf(const QString &sql, const QVariantList &values,
                                  const std::function<Amounts(const QVariantMap &)> &amounts,
                                  const char *numberColumn = "NR_FAKTURY");
    static Amounts ofBuckets(const QVariantMap &row);
    static Amounts ofTotals(const QVariantMap &row);
    QMap<QString, Amounts> printedRegister(int kind);
    QMap<QString, Amounts> vatFileRows();
    QMap<QString, Amounts> invoiceFileRows(const QString &code);
    static bool writeMonth(IJpkDocument &writer, const QString &path, const QString &code);

    CommonPrintSettings printSettings;
    TFormReports reports;
    int previews = 0;
    std::unique_ptr<EditionConfiguration> edition;
    std::unique_ptr<IssuingTabController> tab;
    std::unique_ptr<IssuingActions> actions;
    std::unique_ptr<StoredDocumentLoader> loader;
    std::unique_ptr<CorrectionWorkflow> corrections;
};
