#include "correctionledgerfixture.h"
#include "jpkvatthroughviews.h"
#include "lawfigures.h"
#include "registerrows.h"
#include "../printing/pdftext.h"

#include <database/jpkviews.h>
#include <database/mainschema.h>
#include <database/schemaconnection.h>
#include <database/schemaupgrade.h>
#include <database/views.h>
#include <documents/fakturazak.h>
#include <frame/logging.h>
#include <issuing/controller/issuingcurrency.h>
#include <issuing/controller/issuingkindpanel.h>
#include <issuing/controller/positionscolumns.h>
#include <issuing/kinds/eudocuments.h>
#include <issuing/kinds/foreigninvoicedocument.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <iostream>
#include <set>

// 5 000 documents drawn from a fixed seed, each stored through the document
// classes the issuing tab saves with, each of their corrections opened from
// the register at the state the registers book and saved through the issuing
// tab (some dated before the one before them, some at a second desk), and
// every figure of each worked out by the law (lawfigures.h), apart from the
// program: invoices, bills, intra-EU and export invoices (some with Polish
// rates beside their 0 % supply), advance invoices paid in part (some whose
// share falls on half a grosz) and final invoices, chains of one to three
// advance invoices of an order each paid a part on its own day and quote,
// closed (usually) by the final invoice, RR invoices, purchase invoices and
// foreign invoices, at every rate of the rate table,
// the VAT cell and 22 %, on both bases, in złoty, euro, forint and yen per
// 100, quantities and unit prices with up to four places, issued across
// 2017 and corrected (up to three times, at other quotes) in the same month
// or the next two. For each document and each of its corrections: the tab
// after "Popraw dokument" (its lines' unit prices and values, its totals),
// the stored header and lines, the printed PDF's text (every kind the
// program prints), the register row and its printout, the statements, the
// tax book, JPK_VAT and JPK_FA of every month, each month filed and compared.

namespace {

using namespace law;
using ledger::Parts;
using ledger::StoredCorrection;
using ledger::StoredInvoice;
using ledger::StoredRrCorrection;
using ledger::StoredRrInvoice;

// A figure as a reader gives it (a double of a NUMERIC column, a shown
// text) in grosze.
Int grosze(double value)
{
    return std::llround(value * 100);
}

// A shown amount ("1 234,56", "-0,5") in grosze; -1 for an unreadable one.
Int shownGrosze(QString text)
{
    text.remove(QRegularExpression(QStringLiteral("\\s")));
    text.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double value = text.toDouble(&ok);
    return ok ? std::llround(value * 100) : -1;
}

QDate monthOf(const QDate &day)
{
    return QDate(day.year(), day.month(), 1);
}

// The documents a problem text names: the list after its colon.
QStringList namedDocuments(const QString &problem)
{
    const int colon = int(problem.lastIndexOf(QLatin1String(": ")));
    if (colon < 0)
        return {};
    QString list = problem.mid(colon + 2);
    const int stop = int(list.indexOf(QLatin1String(". ")));
    if (stop >= 0)
        list.truncate(stop);
    QStringList names = list.split(QLatin1String(", "));
    names.sort();
    return names;
}

using Row = RegisterRow;

} // namespace

class DocumentLaw : public CorrectionLedgerTest, public ::testing::WithParamInterface<int>
{
protected:
    static constexpr int s_perCase = 50;
    static constexpr quint32 s_seed = 20260201;

    void SetUp() override
    {
        CorrectionLedgerTest::SetUp();
        openTab(ledger::Kind::Invoice);
    }

    static int kindCode(law::Kind kind)
    {
        switch (kind) {
        case law::Kind::Bill: return 4;
        case law::Kind::Eu: return 8;
        case law::Kind::Export: return 12;
        case law::Kind::Advance:
        case law::Kind::Final: return 6;
        case law::Kind::Rr: return 32;
        case law::Kind::Foreign: return 31;
        case law::Kind::Purchase: return 11;
        default: return 0;
        }
    }

    void fill(documentItems &items, const Doc &doc, size_t k, int kind)
    {
        items.types().kind = qint16(kind);
        items.types().printLanguage = 1;
        items.setCalculationBasis(doc.basis);
        currency &money = items.getCurrency();
        money.setCode(QLatin1String(doc.currency->code));
        money.setRate(double(doc.states[k].quote) / 10000);
        money.setMultiplier(doc.currency->units);
        // Away from the złoty the printout shows its amounts in złoty too.
        money.setPrintRate(QLatin1String(doc.currency->code) != QLatin1String("PLN"));
        for (const Line &l : doc.states[k].lines) {
            Iitem *item = items.newLine();
            item->setNazwa(QStringLiteral("Towar"));
            item->setJm(QStringLiteral("szt."));
            item->setIlosc(double(l.quantity) / 10000);
            if (doc.basis == 0)
                item->setNettoJedn(double(l.price) / 10000);
            else
                item->setBruttoJedn(double(l.price) / 10000);
            item->setVat(l.rate);
            items.addLine(item);
        }
        items.buildVatRates(false);
    }

    bool store(const Doc &doc)
    {
        const QString party = doc.kind == law::Kind::Rr ? QStringLiteral("ROLNIK")
                                                        : QStringLiteral("ACME");
        {
            Parts parts(party, doc.states[0].day);
            documentItems items;
            fill(items, doc, 0, kindCode(doc.kind));
            bool saved = false;
            switch (doc.kind) {
            case law::Kind::Invoice:
            case law::Kind::Bill:
            case law::Kind::Eu: {
                items.setRemaining(items.grossTotal(false));
                StoredInvoice document(doc.number, &items, parts.seller, parts.buyer, parts.sign,
                                       parts.header, nullptr, false);
                saved = document.save(false);
                break;
            }
            case law::Kind::Export: {
                ExportInvoiceDocument document(doc.number, &items, parts.seller, parts.buyer,
                                               parts.sign, parts.header, nullptr, QString(),
                                               QString());
                saved = document.save(false);
                break;
            }
            case law::Kind::Foreign: {
                ForeignInvoiceDocument document(doc.number, &items, parts.seller, parts.buyer,
                                                parts.sign, parts.header);
                saved = document.save(false);
                break;
            }
            case law::Kind::Rr: {
                items.setRemaining(items.grossTotal(false));
                StoredRrInvoice document(doc.number, &items, parts.seller, parts.buyer,
                                         parts.header);
                saved = document.save(false);
                break;
            }
            case law::Kind::Purchase: {
                fakturaZak document(doc.number, &items, parts.seller, parts.buyer, parts.header);
                saved = document.save(false);
                break;
            }
            case law::Kind::Advance:
            case law::Kind::Final: {
                const bool final = doc.kind == law::Kind::Final;
                const bool chained = !doc.previous.isEmpty();
                const Int gross = total(rateFigures(doc.states[0], doc.basis)).gross();
                const Int received = doc.received();
                items.types().advanceStage = final ? 2 : chained ? 1 : 0;
                if (final && !chained) {
                    // A final invoice alone: nothing paid, the whole order left.
                    items.setPaid(0);
                    items.setRemaining(double(gross) / 100);
                } else {
                    // As the tab leaves a link of a chain: what this one is
                    // paid (on a final invoice all that was left), and what
                    // remains after it and the earlier ones.
                    items.setPaid(double(doc.paid) / 100);
                    items.setRemaining(double(gross - received - doc.paid) / 100);
                }
                advanceDocumentItems holder(&items, double(received) / 100);
                fakturaZal document(doc.number, &holder, parts.seller, parts.buyer, parts.sign,
                                    parts.header, nullptr, doc.previous);
                saved = document.save(false);
                break;
            }
            }
            if (!saved)
                return false;
        }
        // Each correction through the tab's own road: "Faktura korygująca" on
        // the document in its register, the tab's lines typed from the state
        // it opened at to the new one, "Zapisz". A correction refused at the
        // other desk is opened again there (reopenAt); the others at the
        // first desk.
        Desk *reopenAt = nullptr;
        for (size_t k = 1; k < doc.states.size(); ++k) {
            Desk &desk = reopenAt ? *reopenAt : firstDesk();
            reopenAt = nullptr;
            Desk &other = desk.tab == tab.get() ? secondDesk() : firstDesk();
            if (!openCorrection(desk, doc, k - 1))
                return false;
            // The next one is opened at the other desk now, before this one is saved.
            const bool early = std::find(doc.secondDesk.begin(), doc.secondDesk.end(), k + 1)
                    != doc.secondDesk.end();
            if (early && !openCorrection(other, doc, k - 1))
                return false;
            if (!saveCorrection(desk, doc, k - 1, k))
                return false;
            if (early) {
                // Saved there, it is refused: the document was corrected meanwhile.
                const QString &number = doc.corrections.at(int(k));
                typeCorrection(other, doc, k - 1, k + 1);
                env.presenter().clear();
                const bool saved = other.actions->output(ActionSave);
                const QStringList told = toldTexts();
                other.actions->newDocument();
                const QString table = doc.kind == law::Kind::Rr
                        ? QStringLiteral("FAKTURY_KORYG_RR")
                        : QStringLiteral("FAKTURY_KORYG");
                if (saved || told != QStringList{IAmendingDocument::movedMeanwhileText(doc.number)}
                    || !select(QStringLiteral("SELECT 1 FROM %1 WHERE NR_F_KORYG = ?").arg(table),
                               {number})
                                .isEmpty()) {
                    ADD_FAILURE() << describe(doc) << "\n  " << number.toStdString()
                                  << " saved at the second desk after the one before it: "
                                  << (saved ? "stored" : "not stored") << ", told "
                                  << told.join('|').toStdString();
                    return false;
                }
                reopenAt = &other;
            }
        }
        if (doc.unlinked) {
            // The shape earlier versions stored, which no road of this one
            // makes: the corrections without the link to the one before.
            QSqlQuery q(data.module()->mainDatabase());
            if (!q.prepare(QStringLiteral("UPDATE %1 SET NR_KOREKTY_POPRZ = NULL WHERE NR_FAKTURY = ?")
                                   .arg(doc.kind == law::Kind::Rr ? QStringLiteral("FAKTURY_KORYG_RR")
                                                                  : QStringLiteral("FAKTURY_KORYG"))))
                return false;
            q.addBindValue(doc.number);
            if (!q.exec())
                return false;
        }
        return true;
    }

    // An issuing tab with its actions, loader and corrections: the first desk
    // is the fixture's own, a second one works on the same database.
    struct Desk
    {
        IssuingTabController *tab;
        IssuingActions *actions;
        StoredDocumentLoader *loader;
        CorrectionWorkflow *corrections;
    };
    Desk &firstDesk()
    {
        m_first = {tab.get(), actions.get(), loader.get(), corrections.get()};
        return m_first;
    }
    Desk &secondDesk()
    {
        if (!m_secondTab) {
            m_secondTab = std::make_unique<IssuingTabController>();
            m_secondTab->setEdition(0);
            m_secondTab->setKindChoices(editionKinds(0));
            m_secondTab->setCurrencyChoices({QStringLiteral("PLN"), QStringLiteral("EUR"),
                                             QStringLiteral("HUF")});
            m_secondActions = std::make_unique<IssuingActions>(*m_secondTab);
            m_secondTab->setTabActive(true);
            m_secondTab->setHeaderKind(editionKinds(0).first());
            m_secondActions->newDocument();
            m_secondLoader = std::make_unique<StoredDocumentLoader>(*m_secondTab, *m_secondActions);
            m_secondCorrections = std::make_unique<CorrectionWorkflow>(
                    *m_secondTab, *m_secondActions, *m_secondLoader);
        }
        m_second = {m_secondTab.get(), m_secondActions.get(), m_secondLoader.get(),
                    m_secondCorrections.get()};
        return m_second;
    }
    void TearDown() override
    {
        m_secondCorrections.reset();
        m_secondLoader.reset();
        m_secondActions.reset();
        m_secondTab.reset();
        CorrectionLedgerTest::TearDown();
    }

    QStringList toldTexts()
    {
        QStringList texts;
        for (const MessageRequest &request : env.presenter().requests())
            texts << request.text;
        return texts;
    }

    // "Faktura korygująca" on the document in its register at a desk: the
    // tab opens at the state the registers book, which is the law's state
    // `from` (the lines before the correction and the lines to edit).
    bool openCorrection(Desk &desk, const Doc &doc, size_t from)
    {
        desk.actions->newDocument();
        env.presenter().clear();
        bool opened = false;
        if (doc.kind == law::Kind::Advance || doc.kind == law::Kind::Final) {
            opened = desk.corrections->startAdvanceCorrection(doc.number);
        } else {
            const bool rr = doc.kind == law::Kind::Rr;
            RegisterModel model(data.module()->mainDatabase());
            model.setColumns({{QStringLiteral("NR_FAKTURY"), QStringLiteral("Numer"), 80}});
            model.setStatement(rr ? QStringLiteral("SELECT NR_FAKTURY, WPLACONO, RODZAJ FROM "
                                                   "ZAKUPOWE WHERE NR_FAKTURY = ?")
                                  : QStringLiteral("SELECT NR_FAKTURY FROM FAKTURY WHERE "
                                                   "NR_FAKTURY = ?"),
                               {doc.number});
            if (!model.open())
                return false;
            GridSelection grid(&model);
            grid.select(0);
            model.setCurrentRow(0);
            opened = rr ? desk.corrections->startRrCorrection(grid)
                        : desk.corrections->startCorrection(grid);
        }
        const std::string before = opened ? linesDiffer(desk.tab->originalItems(), doc, from)
                                          : std::string("not opened");
        if (!before.empty() || !toldTexts().isEmpty()) {
            ADD_FAILURE() << describe(doc) << "\n  correction " << from + 1
                          << " opened from the register, its state before: " << before
                          << toldTexts().join('|').toStdString();
            return false;
        }
        return true;
    }

    // The lines of a list against the law's state: each line's quantity and
    // unit price of the basis as typed, its value; empty when they agree.
    std::string linesDiffer(IdocumentItems &items, const Doc &doc, size_t k)
    {
        std::ostringstream out;
        const State &state = doc.states[k];
        size_t i = 0;
        for (Iitem *line = items.first(); line; line = items.next(), ++i) {
            if (i >= state.lines.size())
                break;
            const Line &l = state.lines[i];
            const Int quantity = std::llround(line->getIlosc() * 10000);
            const Int price = std::llround(
                    (doc.basis == 0 ? line->getNettoJedn() : line->getBruttoJedn()) * 10000);
            const Int value = grosze(doc.basis == 0 ? line->getNetto() : line->getBrutto());
            if (quantity != l.quantity || price != l.price || value != lineValue(l)
                || line->getVat().trimmed() != l.rate)
                out << "line " << i + 1 << ": " << decimalText(quantity).toStdString() << " x "
                    << decimalText(price).toStdString() << " = " << dotted(value).toStdString()
                    << " at " << line->getVat().toStdString() << " expected "
                    << decimalText(l.quantity).toStdString() << " x "
                    << decimalText(l.price).toStdString() << " = "
                    << dotted(lineValue(l)).toStdString() << " at " << l.rate.toStdString()
                    << "; ";
        }
        if (i != state.lines.size() || items.count() != int(state.lines.size()))
            out << items.count() << " lines, expected " << state.lines.size() << "; ";
        return out.str();
    }

    // The tab's lines typed from the law's state `from` to state `to`, cell
    // by cell where they differ, new lines added; then the correction's day,
    // quote, reason and number.
    void typeCorrection(Desk &desk, const Doc &doc, size_t from, size_t to)
    {
        IssuingTabController &t = *desk.tab;
        const State &was = doc.states[from];
        const State &is = doc.states[to];
        const int price = positionColumnOf(doc.basis == 0 ? QStringLiteral("NETTO_JEDN")
                                                          : QStringLiteral("BRUTTO_JEDN"));
        const int quantity = positionColumnOf(QStringLiteral("ILOSC"));
        const int rate = positionColumnOf(QStringLiteral("VAT"));
        for (size_t i = 0; i < is.lines.size(); ++i) {
            const Line &l = is.lines[i];
            const int row = int(i);
            if (i >= was.lines.size()) {
                t.addPosition();
                t.editCell(row, positionColumnOf(QStringLiteral("NAZWA")), QStringLiteral("Towar"));
                t.editCell(row, positionColumnOf(QStringLiteral("JM")), QStringLiteral("szt."));
                t.editCell(row, rate, l.rate);
                t.editCell(row, quantity, decimalText(l.quantity));
                t.editCell(row, price, decimalText(l.price));
                continue;
            }
            const Line &old = was.lines[i];
            if (old.rate != l.rate)
                t.editCell(row, rate, l.rate);
            if (old.quantity != l.quantity)
                t.editCell(row, quantity, decimalText(l.quantity));
            if (old.price != l.price)
                t.editCell(row, price, decimalText(l.price));
        }
        t.confirmItems();
        // Exempt lines need the exemption's basis where the tab shows its box.
        const bool exempt =
                std::any_of(is.lines.begin(), is.lines.end(),
                            [](const Line &l) { return l.rate == QLatin1String("zw."); });
        if (exempt && t.kindPanel().state().exemptionShown
            && t.kindPanel().state().exemptionBasis.isEmpty())
            t.kindPanel().setExemptionBasis(QStringLiteral("art. 43 ust. 1 ustawy o VAT"));
        t.issueDateChanged(is.day);
        t.saleDateChanged(is.day);
        if (QLatin1String(doc.currency->code) != QLatin1String("PLN"))
            t.currencyGroup().rateLeft(decimalText(is.quote));
        t.kindPanel().setCorrectionReason(QStringLiteral("Zmiana ceny"));
        t.numberEdited(doc.corrections.at(int(to) - 1));
        desk.actions->numberFieldLeft();
    }

    // The correction of state `to` typed at the desk and saved: stored
    // without a word.
    bool saveCorrection(Desk &desk, const Doc &doc, size_t from, size_t to)
    {
        typeCorrection(desk, doc, from, to);
        env.presenter().clear();
        const bool saved = desk.actions->output(ActionSave);
        const QStringList told = toldTexts();
        desk.actions->newDocument();
        if (!saved || !told.isEmpty()) {
            ADD_FAILURE() << describe(doc) << "\n  "
                          << doc.corrections.at(int(to) - 1).toStdString()
                          << (saved ? " saved, told " : " not saved, told ")
                          << told.join('|').toStdString() << errorLines().join('\n').toStdString();
            return false;
        }
        return true;
    }

    QMap<QString, Row> registerRows(const QString &sql, const QVariantList &values,
                                    const char *numberColumn)
    {
        return readRegisterRows(data.module()->mainDatabase(), sql, values, numberColumn);
    }

    QMap<QString, Leaves> fileRows(const QString &path, const char *element, const char *number,
                                   const QStringList &prefixes, QMap<QString, QString> *control,
                                   const char *controlElement)
    {
        QMap<QString, Leaves> rows;
        for (const JpkFileElement &e : readFile(path)) {
            if (e.name == QLatin1String(controlElement))
                *control = e.leaves;
            if (e.name != QLatin1String(element))
                continue;
            Leaves leaves;
            for (auto it = e.leaves.constBegin(); it != e.leaves.constEnd(); ++it) {
                for (const QString &prefix : prefixes) {
                    if (it.key().startsWith(prefix))
                        leaves[it.key()] = it.value();
                }
            }
            const QString n = e.leaves.value(QLatin1String(number));
            EXPECT_FALSE(rows.contains(n)) << n.toStdString();
            rows.insert(n, leaves);
        }
        return rows;
    }

    // What the tab shows of a loaded state (a correction's state after it)
    // against the law's figures: its lines' unit prices and values as
    // typed, its totals; empty when they agree.
    std::string shownDiffers(const Doc &doc, const State &state)
    {
        std::ostringstream out;
        const Figure whole = total(rateFigures(state, doc.basis));
        const IssuingTotals &shown = tab->totals();
        auto compare = [&](const char *what, const QString &text, Int expected) {
            if (shownGrosze(text) != expected)
                out << what << ' ' << text.toStdString() << " expected "
                    << dotted(expected).toStdString() << "; ";
        };
        compare("net", shown.net, whole.net);
        compare("VAT", shown.vat, whole.vat);
        compare("gross", shown.gross, whole.gross());
        const RowStore &lines = tab->positions();
        if (lines.rowCount() != int(state.lines.size()))
            return out.str() + std::to_string(lines.rowCount()) + " lines; ";
        const QString value = doc.basis == 0 ? QStringLiteral("NETTO") : QStringLiteral("BRUTTO");
        const QString unit = doc.basis == 0 ? QStringLiteral("NETTO_JEDN")
                                            : QStringLiteral("BRUTTO_JEDN");
        for (int i = 0; i < lines.rowCount(); ++i) {
            const Line &l = state.lines[size_t(i)];
            const Int price = std::llround(lines.value(i, unit).toDouble() * 10000);
            if (price != l.price)
                out << "line " << i + 1 << " unit price "
                    << lines.value(i, unit).toString().toStdString() << " expected "
                    << decimalText(l.price).toStdString() << "; ";
            if (grosze(lines.value(i, value).toDouble()) != lineValue(l))
                out << "line " << i + 1 << " value "
                    << lines.value(i, value).toString().toStdString() << " expected "
                    << dotted(lineValue(l)).toStdString() << "; ";
        }
        return out.str();
    }

    // The document loaded back with "Popraw dokument": what the tab shows
    // against the law's figures; empty when they agree.
    std::string tabDiffers(const Doc &doc)
    {
        bool loaded = false;
        switch (doc.kind) {
        case law::Kind::Invoice:
        case law::Kind::Bill:
        case law::Kind::Eu: loaded = loader->loadInvoice(doc.number); break;
        case law::Kind::Export:
            // The export header keeps no basis: whatever basis the tab was left
            // on, the export is read back on the net basis it was issued on.
            tab->calculationBasisChanged(QStringLiteral("brutto"));
            loaded = loader->loadExport(doc.number);
            break;
        case law::Kind::Advance:
        case law::Kind::Final: loaded = loader->loadAdvance(doc.number); break;
        case law::Kind::Rr:
        case law::Kind::Purchase:
            // The purchase register's road: the row's kind and what was paid.
            loaded = loader->loadPurchase(doc.number, 0, kindCode(doc.kind));
            break;
        default: return std::string();
        }
        if (!loaded)
            return "not loaded";
        std::ostringstream out;
        out << shownDiffers(doc, doc.states[0]);
        if (printed(doc))
            out << printoutDiffers(doc, 0, printout(doc.number));
        actions->newDocument();
        for (size_t k = 1; k < doc.states.size(); ++k) {
            const QString &number = doc.corrections.at(int(k) - 1);
            const bool loadedCorrection = doc.kind == law::Kind::Rr
                    ? corrections->loadRrCorrection(number)
                    : corrections->loadCorrection(number);
            if (!loadedCorrection) {
                out << number.toStdString() << " not loaded; ";
                continue;
            }
            const std::string shown = shownDiffers(doc, doc.states[k]);
            if (!shown.empty())
                out << number.toStdString() << ": " << shown;
            out << printoutDiffers(doc, k, printout(number));
            actions->newDocument();
        }
        return out.str();
    }

    static bool printed(const Doc &doc)
    {
        return doc.kind != law::Kind::Purchase && doc.kind != law::Kind::Foreign;
    }

    // The loaded document printed to PDF by the tab's "PDF" road (without
    // saving it again): the text of the file, which is removed.
    QString printout(const QString &number)
    {
        if (!actions->runDocumentAction(ActionPdf))
            return QStringLiteral("<not printed>");
        const QStringList files = QDir(env.root()).entryList({QStringLiteral("*.pdf")}, QDir::Files);
        if (files.size() != 1)
            return QStringLiteral("<%1 files>").arg(files.size());
        const QString text = pdfText(env.path(files.first()));
        QFile::remove(env.path(files.first()));
        // A folder to keep each printout's text in, to read when a case fails.
        const QString dump = qEnvironmentVariable("DOCUMENT_LAW_DUMP");
        if (!dump.isEmpty()) {
            QFile f(dump + QLatin1Char('/') + QString(number).replace(QLatin1Char('/'), QLatin1Char('_')) + QStringLiteral(".txt"));
            if (f.open(QIODevice::WriteOnly))
                f.write(text.toUtf8());
        }
        return text;
    }

    // The figures the printout of the k-th state must show (the document
    // itself, or its k-th correction); empty when all are there:
    // - each line's unit price to the grosz and its value where the line
    //   states them as typed (the basis' price and value on an invoice; on a
    //   bill, which prints gross, on the gross basis); a correction prints
    //   the lines before it and after it;
    // - each rate's net, VAT and gross on an invoice (a correction's summary
    //   is its change, rate by rate), the total;
    // - a correction's state before, after and its change in totals;
    // - "Do zapłaty" in the document's currency: the whole gross, on an
    //   advance invoice what was paid;
    // - away from the złoty, "Kwoty po przeliczeniu (PLN)": each rate's net
    //   and VAT converted apart at the stored quote, summed, and the gross
    //   their sum.
    static std::string printoutDiffers(const Doc &doc, size_t k, const QString &printedText)
    {
        const QString text = printedText.simplified();
        std::ostringstream out;
        // A figure stands on its own: after no digit, or after a space that
        // follows no digit or ends another decimal (the columns of the
        // lines come one space apart, a long quantity wrapped before the
        // price), and before no digit.
        auto shows = [&](const QString &figure) {
            return text.contains(QRegularExpression(
                    QStringLiteral("(?:^|(?<=[^0-9 ,])|(?<=[^0-9 ,] )|(?<=,[0-9] )|(?<=,[0-9]{2} )|(?<=,[0-9]{3} )|(?<=,[0-9]{4} ))%1(?![0-9])")
                            .arg(QRegularExpression::escape(figure))));
        };
        auto expect = [&](const char *what, Int grosze) {
            if (!shows(shownAmount(grosze)))
                out << "printout without " << what << ' ' << shownAmount(grosze).toStdString() << "; ";
        };
        const bool bill = doc.kind == law::Kind::Bill;
        auto expectLines = [&](const State &state) {
            if (bill && doc.basis == 0)
                return;
            for (const Line &l : state.lines) {
                if (bill || doc.basis == 0)
                    expect("the unit price", divide(l.price, 100));
                // An export invoice prints each line's gross, not its value.
                if (doc.kind != law::Kind::Export)
                    expect("the line value", lineValue(l));
            }
        };
        const State &state = doc.states[k];
        const std::map<QString, Figure> after = rateFigures(state, doc.basis);
        expectLines(state);
        std::map<QString, Figure> summary = after;
        // A correction stored without the link to the one before it names its
        // document alone, and its printout states it against the document,
        // as the version that stored it printed it.
        const State &previous = doc.unlinked && k > 1 ? doc.states[0] : doc.states[k > 0 ? k - 1 : 0];
        if (k > 0) {
            const std::map<QString, Figure> before = rateFigures(previous, doc.basis);
            expectLines(previous);
            summary = minus(after, before);
            const Figure was = total(before);
            const Figure is = total(after);
            if (!bill) {
                expect("the net before", was.net);
                expect("the VAT before", was.vat);
                expect("the net after", is.net);
                expect("the VAT after", is.vat);
                expect("the net's change", is.net - was.net);
                expect("the VAT's change", is.vat - was.vat);
            }
            expect("the gross before", was.gross());
            expect("the gross after", is.gross());
            expect("the gross's change", is.gross() - was.gross());
        }
        if (!bill && doc.kind != law::Kind::Export) {
            for (const auto &[rate, f] : summary) {
                expect("a rate's net", f.net);
                expect("a rate's VAT", f.vat);
                expect("a rate's gross", f.gross());
            }
        }
        const bool foreign = QLatin1String(doc.currency->code) != QLatin1String("PLN");
        const QString code = foreign ? QLatin1String(doc.currency->code) : QStringLiteral("zł");
        // "caption amount code", the caption as the printout words it.
        auto expectStated = [&](const QString &caption, Int grosze) {
            if (!text.contains(QRegularExpression(
                        QStringLiteral("%1 %2 %3").arg(caption, QRegularExpression::escape(shownAmount(grosze)), code))))
                out << "printout without \"" << caption.toStdString() << ' '
                    << shownAmount(grosze).toStdString() << ' ' << code.toStdString() << "\"; ";
        };
        // "Kwoty po przeliczeniu": net, VAT and gross in złoty.
        auto expectConverted = [&](const char *what, const Figure &zloty) {
            if (bill) {
                // A bill converts its gross alone ("Wartość po przeliczeniu
                // (PLN)"; its correction "Kwoty po przeliczeniu", in zł).
                if (!text.contains(QRegularExpression(
                            QStringLiteral("(?:Kwoty po przeliczeniu(?: \\(PLN\\))?:|Wartość po przeliczeniu \\(PLN\\)) %1(?! [0-9])")
                                    .arg(QRegularExpression::escape(shownAmount(zloty.gross()))))))
                    out << "printout without \"Kwoty po przeliczeniu\" " << what << ' '
                        << shownAmount(zloty.gross()).toStdString() << "; ";
                return;
            }
            const QString amount = QStringLiteral("%1(?: zł)?");
            const QRegularExpression block(
                    QStringLiteral("Kwoty po przeliczeniu (?:\\(PLN\\)|na PLN)[^0-9-]*%1 %2 %3")
                            .arg(amount.arg(QRegularExpression::escape(shownAmount(zloty.net))),
                                 amount.arg(QRegularExpression::escape(shownAmount(zloty.vat))),
                                 amount.arg(QRegularExpression::escape(shownAmount(zloty.gross())))));
            if (!text.contains(block))
                out << "printout without \"Kwoty po przeliczeniu (PLN)\" " << what << ' '
                    << shownAmount(zloty.net).toStdString() << ' '
                    << shownAmount(zloty.vat).toStdString() << ' '
                    << shownAmount(zloty.gross()).toStdString() << "; ";
        };
        const int units = doc.currency->units;
        if (k > 0) {
            // The settlement: what the buyer pays more or gets back (in an
            // advance chain it weighs what was paid, outside these figures).
            const Int change = total(summary).gross();
            const bool chain = doc.kind == law::Kind::Advance || doc.kind == law::Kind::Final;
            if (!chain && !text.contains(QRegularExpression(
                        QStringLiteral("(?:Do doplaty|Do dopłaty|Do zwrotu|Do zapłaty):(?: [A-Za-z ]+:)? %1 %2")
                                .arg(QRegularExpression::escape(shownAmount(change < 0 ? -change : change)), code))))
                out << "printout without the settlement " << shownAmount(change).toStdString() << "; ";
            if (foreign && !bill) {
                expectConverted("before", total(inZloty(rateFigures(previous, doc.basis),
                                                        previous.quote, units)));
            }
            if (foreign)
                expectConverted("after", total(inZloty(after, state.quote, units)));
            return out.str();
        }
        const Int gross = total(after).gross();
        expect("the total", gross);
        if (doc.kind == law::Kind::Export) {
            expectStated(QStringLiteral("Total:"), gross);
            return out.str();
        }
        expectStated(QStringLiteral("Do zapłaty:(?: Total Due:)?"), gross);
        if (foreign)
            expectConverted("of the whole", total(inZloty(after, state.quote, units)));
        if (doc.kind == law::Kind::Advance || doc.kind == law::Kind::Final) {
            // The advance received, spread over the order's rates; on a final
            // invoice of a chain what the advances before it left.
            const std::map<QString, Figure> part = settled(doc);
            for (const auto &[rate, f] : part) {
                expect("the advance's net", f.net);
                expect("the advance's VAT", f.vat);
                expect("the advance's gross", f.gross());
            }
            if (foreign)
                expectConverted("of the advance", total(inZloty(part, state.quote, units)));
            // What the chain has received with this invoice: on a final
            // invoice of a chain the whole order, on one alone nothing.
            const Int paid = doc.kind == law::Kind::Advance || !doc.previous.isEmpty()
                    ? doc.received() + doc.paid
                    : 0;
            expectStated(QStringLiteral("Suma zaliczek:"), paid);
            expectStated(QStringLiteral("Pozostało do zapłaty:"), gross - paid);
            // A final invoice lists the advances received before it: number,
            // day, amount.
            if (doc.kind == law::Kind::Final) {
                for (size_t i = 0; i < doc.earlier.size(); ++i) {
                    const QString &number = doc.earlierNumbers.at(int(i));
                    if (!text.contains(QRegularExpression(
                                QStringLiteral("%1 [0-9]{2}\\.[0-9]{2}\\.[0-9]{4} %2(?![0-9])")
                                        .arg(QRegularExpression::escape(number),
                                             QRegularExpression::escape(shownAmount(doc.earlier[i]))))))
                        out << "printout without the earlier advance " << number.toStdString()
                            << ' ' << shownAmount(doc.earlier[i]).toStdString() << "; ";
                }
            }
        }
        return out.str();
    }

    // The stored header's net, VAT and gross in the document's currency
    // against the law's; empty when they agree.
    std::string headerDiffers(const Doc &doc)
    {
        QString sql;
        switch (doc.kind) {
        case law::Kind::Invoice:
        case law::Kind::Bill:
        case law::Kind::Eu:
            sql = QStringLiteral("SELECT NETTO, WARTOSCVAT, BRUTTO FROM FAKTURY WHERE NR_FAKTURY = ?");
            break;
        case law::Kind::Export:
            sql = QStringLiteral("SELECT NETTO, WARTOSCVAT, BRUTTO FROM FAKTURY_EXPO WHERE NR_F_EXPO = ?");
            break;
        case law::Kind::Advance:
        case law::Kind::Final:
            sql = QStringLiteral("SELECT NETTO, WARTOSCVAT, BRUTTO FROM FAKTURY_ZAL WHERE NR_F_ZAL = ?");
            break;
        case law::Kind::Rr:
        case law::Kind::Purchase:
            sql = QStringLiteral("SELECT NETTO, WARTOSCVAT, BRUTTO FROM ZAKUPOWE WHERE NR_FAKTURY = ?");
            break;
        default: return std::string();
        }
        const QList<QVariantList> rows = select(sql, {doc.number});
        if (rows.size() != 1)
            return "no stored header";
        const Figure whole = total(rateFigures(doc.states[0], doc.basis));
        const Int got[] = {grosze(rows[0].value(0).toDouble()), grosze(rows[0].value(1).toDouble()),
                           grosze(rows[0].value(2).toDouble())};
        if (got[0] == whole.net && got[1] == whole.vat && got[2] == whole.gross())
            return std::string();
        std::ostringstream out;
        out << "stored " << dotted(got[0]).toStdString() << ' ' << dotted(got[1]).toStdString()
            << ' ' << dotted(got[2]).toStdString() << " expected " << dotted(whole.net).toStdString()
            << ' ' << dotted(whole.vat).toStdString() << ' ' << dotted(whole.gross()).toStdString();
        return out.str();
    }

    // The change the k-th state's correction stores in its header, net, VAT
    // and gross in the document's currency, against the law's (its state
    // less the state before it); empty when they agree.
    std::string storedChangeDiffers(const Doc &doc, size_t k)
    {
        const QString table = doc.kind == law::Kind::Rr ? QStringLiteral("FAKTURY_KORYG_RR")
                                                        : QStringLiteral("FAKTURY_KORYG");
        const QString &number = doc.corrections.at(int(k) - 1);
        const QList<QVariantList> rows =
                select(QStringLiteral("SELECT NETTO, WARTOSCVAT, BRUTTO FROM %1 WHERE "
                                      "NR_F_KORYG = ?")
                               .arg(table),
                       {number});
        if (rows.size() != 1)
            return number.toStdString() + ": no stored header; ";
        const Figure after = total(rateFigures(doc.states[k], doc.basis));
        const Figure before = total(rateFigures(doc.states[k - 1], doc.basis));
        const Int expected[] = {after.net - before.net, after.vat - before.vat,
                                after.gross() - before.gross()};
        std::ostringstream out;
        for (int i = 0; i < 3; ++i) {
            if (grosze(rows[0].value(i).toDouble()) != expected[i]) {
                out << number.toStdString() << " stores the change "
                    << dotted(grosze(rows[0].value(0).toDouble())).toStdString() << ' '
                    << dotted(grosze(rows[0].value(1).toDouble())).toStdString() << ' '
                    << dotted(grosze(rows[0].value(2).toDouble())).toStdString() << " expected "
                    << dotted(expected[0]).toStdString() << ' ' << dotted(expected[1]).toStdString()
                    << ' ' << dotted(expected[2]).toStdString() << "; ";
                break;
            }
        }
        return out.str();
    }

    // The stored lines of the k-th state (a correction stores its lines
    // after it): each line's quantity, the basis' unit price as typed and
    // its value, and net plus VAT making the gross; empty when they agree.
    std::string storedLinesDiffer(const Doc &doc, size_t k)
    {
        QString table = QStringLiteral("WYST_POZYCJE");
        QString column = QStringLiteral("NR_FAKTURY");
        if (k > 0) {
            table = doc.kind == law::Kind::Rr ? QStringLiteral("WYST_POZYCJE_KORYG_RR")
                                              : QStringLiteral("WYST_POZYCJE_KORYG");
            column = QStringLiteral("NR_F_KORYG");
        } else if (doc.kind == law::Kind::Export) {
            table = QStringLiteral("WYST_POZYCJE_EXPO");
            column = QStringLiteral("NR_F_EXPO");
        } else if (doc.kind == law::Kind::Advance || doc.kind == law::Kind::Final) {
            table = QStringLiteral("WYST_POZYCJE_ZAL");
            column = QStringLiteral("NR_F_ZAL");
        } else if (doc.kind == law::Kind::Rr || doc.kind == law::Kind::Purchase) {
            table = QStringLiteral("POZYCJE_ZAK");
        } else if (doc.kind == law::Kind::Foreign) {
            table = QStringLiteral("WYST_POZYCJE_ZAGR");
        }
        const QString number = k == 0 ? doc.number : doc.corrections.at(int(k) - 1);
        const QList<QVariantList> rows =
                select(QStringLiteral("SELECT ILOSC, NETTO_JEDN, BRUTTO_JEDN, NETTO, KWOTAVAT, "
                                      "BRUTTO FROM %1 WHERE %2 = ? ORDER BY LP")
                               .arg(table, column),
                       {number});
        const State &state = doc.states[k];
        std::ostringstream out;
        if (rows.size() != int(state.lines.size()))
            out << number.toStdString() << ": " << rows.size() << " stored lines; ";
        for (int i = 0; i < rows.size() && i < int(state.lines.size()); ++i) {
            const QVariantList &row = rows.at(i);
            const Line &l = state.lines[size_t(i)];
            auto fourPlaces = [&](int at) { return std::llround(row.value(at).toDouble() * 10000); };
            const Int quantity = fourPlaces(0);
            const Int price = fourPlaces(doc.basis == 0 ? 1 : 2);
            const Int value = grosze(row.value(doc.basis == 0 ? 3 : 5).toDouble());
            const Int net = grosze(row.value(3).toDouble());
            const Int vat = grosze(row.value(4).toDouble());
            const Int gross = grosze(row.value(5).toDouble());
            if (quantity != l.quantity || price != l.price || value != lineValue(l)
                || net + vat != gross)
                out << number.toStdString() << " stored line " << i + 1 << ": "
                    << decimalText(quantity).toStdString() << " x "
                    << decimalText(price).toStdString() << " = " << dotted(value).toStdString()
                    << " (" << dotted(net).toStdString() << " + " << dotted(vat).toStdString()
                    << " = " << dotted(gross).toStdString() << ") expected "
                    << decimalText(l.quantity).toStdString() << " x "
                    << decimalText(l.price).toStdString() << " = "
                    << dotted(lineValue(l)).toStdString() << "; ";
        }
        return out.str();
    }

    void check(const std::vector<Doc> &docs);

private:
    Desk m_first{};
    Desk m_second{};
    std::unique_ptr<IssuingTabController> m_secondTab;
    std::unique_ptr<IssuingActions> m_secondActions;
    std::unique_ptr<StoredDocumentLoader> m_secondLoader;
    std::unique_ptr<CorrectionWorkflow> m_secondCorrections;
};

void DocumentLaw::check(const std::vector<Doc> &docs)
{
    int failures = 0;
    auto fail = [&](const Doc &doc, const std::string &what) {
        if (++failures > 30)
            return;
        ADD_FAILURE() << "first seed " << s_seed << ", " << describe(doc) << "\n  " << what;
    };

    // The tab and the stored header of every document, before anything is
    // read elsewhere.
    for (const Doc &doc : docs) {
        const std::string header = headerDiffers(doc);
        if (!header.empty())
            fail(doc, header);
        std::string lines;
        for (size_t k = 0; k < doc.states.size(); ++k) {
            lines += storedLinesDiffer(doc, k);
            if (k > 0)
                lines += storedChangeDiffers(doc, k);
        }
        if (!lines.empty())
            fail(doc, lines);
        const std::string shown = tabDiffers(doc);
        if (!shown.empty())
            fail(doc, "after \"Popraw dokument\": " + shown);
    }

    // Every month a document or a correction falls in is read and filed on
    // its own; the currencies its sales were issued in.
    QMap<QDate, QSet<QString>> months;
    for (const Doc &doc : docs) {
        for (const State &s : doc.states) {
            QSet<QString> &codes = months[monthOf(s.day)];
            if (doc.kind != law::Kind::Rr && doc.kind != law::Kind::Foreign
                && doc.kind != law::Kind::Purchase)
                codes.insert(QLatin1String(doc.currency->code));
        }
    }
    const QString period = QStringLiteral(" WHERE ID_SPRZEDAWCY = ? AND DATA_WYST BETWEEN ? AND ?");
    QMap<QString, Row> sales, purchases, salesPrinted, purchasesPrinted;
    QMap<QString, ledger::Amounts> salesStatement, purchaseStatement, taxBook;
    QMap<QString, Leaves> vatSales, vatPurchases;
    QMap<QDate, QMap<QString, QString>> salesControls, purchaseControls;
    QMap<QDate, QString> problems;
    QMap<QDate, Int> registerTax;
    QMap<QString, QMap<QString, Leaves>> invoiceFiles;
    QMap<QDate, QMap<QString, QMap<QString, QString>>> invoiceControls;
    auto write = [&](IJpkDocument &writer, const QString &path, const QString &code,
                     const QDate &from, const QDate &to, QString *problem) {
        writer.generateHeader(from, to, QStringLiteral("1471"), code);
        Vendor seller;
        if (!seller.load(QStringLiteral("FIRMA"), true) || !writer.generateSubject(seller)
            || !writer.generateContent(QStringLiteral("FIRMA")))
            return false;
        *problem = writer.contentProblem();
        return writer.save(path);
    };
    QStringList vatFiles, invoiceFilePaths;
    for (auto month = months.constBegin(); month != months.constEnd(); ++month) {
        const QDate from = month.key();
        const QDate to = from.addMonths(1).addDays(-1);
        const std::string when = from.toString(QStringLiteral("yyyy-MM")).toStdString();
        const QVariantList values = {QStringLiteral("FIRMA"), from, to};
        const QMap<QString, Row> monthSales = registerRows(
                QStringLiteral("SELECT * FROM V_REJESTR_FAKTUR_ALL_SUMAN") + period, values,
                "NR_FAKTURY");
        for (const Row &row : monthSales)
            registerTax[from] += row.vat;
        sales.insert(monthSales);
        purchases.insert(registerRows(
                QStringLiteral("SELECT * FROM V_REJESTR_FAKTUR_ZAK_ALL") + period, values, "IDENT"));
        rejestr salesPrintout(0, from, to, QStringLiteral("FIRMA"), QString());
        salesPrinted.insert(
                registerRows(salesPrintout.statement(), salesPrintout.values(), "NR_FAKTURY"));
        rejestr purchasePrintout(1, from, to, QStringLiteral("FIRMA"), QString());
        purchasesPrinted.insert(
                registerRows(purchasePrintout.statement(), purchasePrintout.values(), "IDENT"));
        salesStatement.insert(
                rowsOf(QStringLiteral("SELECT * FROM V_ZESTAWIENIE_FAKTUR_ALL") + period, values,
                       &ofTotals));
        purchaseStatement.insert(
                rowsOf(QStringLiteral("SELECT * FROM V_ZESTAWIENIE_FAKTUR_ZAK") + period, values,
                       &ofTotals));
        taxBook.insert(rowsOf(
                QStringLiteral("SELECT * FROM V_PKPIR WHERE IDENT_SPRZEDAWCY = ? AND "
                               "DATA_WYSTAWIENIA BETWEEN ? AND ?"),
                values, [](const QVariantMap &row) {
                    return ledger::Amounts{
                            grosze(row.value(QStringLiteral("KWOTA_NETTO")).toDouble()), 0, 0};
                }));

        // Each month's files are kept and checked against their schemas in
        // one run for all months below.
        JpkVat vatWriter;
        const QString monthName = from.toString(QStringLiteral("yyyy-MM"));
        const QString vatPath = env.path(QStringLiteral("jpk_vat_%1.xml").arg(monthName));
        QFile::remove(vatPath);
        EXPECT_TRUE(write(vatWriter, vatPath, QStringLiteral("PLN"), from, to, &problems[from]))
                << when;
        vatFiles << vatPath;
        vatSales.insert(fileRows(vatPath, "SprzedazWiersz", "DowodSprzedazy",
                                 {QStringLiteral("K_")}, &salesControls[from], "SprzedazCtrl"));
        vatPurchases.insert(fileRows(vatPath, "ZakupWiersz", "DowodZakupu", {QStringLiteral("K_")},
                                     &purchaseControls[from], "ZakupCtrl"));
        for (const Currency &money : s_currencies) {
            const QString code = QLatin1String(money.code);
            if (!month.value().contains(code))
                continue;
            JpkFa writer;
            const QString path = env.path(QStringLiteral("jpk_fa_%1_%2.xml").arg(code, monthName));
            QFile::remove(path);
            QString problem;
            EXPECT_TRUE(write(writer, path, code, from, to, &problem))
                    << when << ' ' << money.code << errorLines().join(QLatin1Char('\n')).toStdString();
            EXPECT_EQ(problem.toStdString(), "") << when << ' ' << money.code;
            invoiceFilePaths << path;
            invoiceFiles[code].insert(fileRows(path, "Faktura", "P_2A",
                                               {QStringLiteral("P_13_"), QStringLiteral("P_14_"),
                                                QStringLiteral("P_15")},
                                               &invoiceControls[from][code], "FakturaCtrl"));
        }
    }

    EXPECT_EQ(validate(vatFiles, QStringLiteral("Schemat_JPK_VAT(2)_v1-0.xsd")).toStdString(), "");
    EXPECT_EQ(validate(invoiceFilePaths, QStringLiteral("Schemat_JPK_FA(1)_v1-0.xsd")).toStdString(),
              "");

    QMap<QDate, Int> outputTax, inputTax;
    QMap<QDate, QStringList> withoutFieldDocs;
    QMap<QDate, QMap<QString, Int>> invoiceFileGross;
    QMap<QDate, QMap<QString, int>> invoiceFileCount;
    for (const Doc &doc : docs) {
        const bool rr = doc.kind == law::Kind::Rr;
        const bool purchase = doc.kind == law::Kind::Purchase;
        const bool bought = rr || purchase;
        const QString code = QLatin1String(doc.currency->code);
        const QMap<QString, Row> &reg = bought ? purchases : sales;
        const QMap<QString, Row> &printed = bought ? purchasesPrinted : salesPrinted;
        for (size_t k = 0; k < doc.states.size(); ++k) {
            const QString number = k == 0 ? doc.number : doc.corrections.at(int(k) - 1);
            const QDate day = doc.states[k].day;
            const QDate month = monthOf(day);
            const QString at = key(bought ? doc.number : number, day);
            const QString byNumber = key(number, day);
            const std::string where = number.toStdString() + ": ";
            if (doc.kind == law::Kind::Foreign) {
                if (sales.contains(at) || salesStatement.contains(byNumber)
                    || taxBook.contains(byNumber) || vatSales.contains(number)
                    || invoiceFiles[code].contains(number))
                    fail(doc, where + "a foreign invoice is booked");
                continue;
            }
            const Booked figures = booked(doc, k);
            const Buckets expected = buckets(figures.zloty);
            const ledger::Amounts totals{netOf(expected), vatOf(expected),
                                         netOf(expected) + vatOf(expected)};
            if (!reg.contains(at)) {
                fail(doc, where + "no register row");
                continue;
            }
            const Row row = reg.value(at);
            if (row.buckets != expected)
                fail(doc, where + "register " + show(row.buckets) + "expected " + show(expected));
            if (row.gross != totals.gross || row.vat != totals.vat)
                fail(doc, where + "register gross " + std::to_string(row.gross) + " VAT "
                                  + std::to_string(row.vat) + " expected "
                                  + std::to_string(totals.gross) + " "
                                  + std::to_string(totals.vat));
            const Row print = printed.value(at);
            if (print.buckets != expected || print.gross != totals.gross || print.vat != totals.vat)
                fail(doc, where + "register printout " + show(print.buckets) + "expected "
                                  + show(expected));
            // The statements: invoices, bills and intra-EU invoices with
            // their corrections among the sales; RR and purchase invoices
            // among the purchases.
            const bool inSalesStatement = doc.kind == law::Kind::Invoice
                    || doc.kind == law::Kind::Bill || doc.kind == law::Kind::Eu;
            if (inSalesStatement || bought) {
                const ledger::Amounts stated =
                        (bought ? purchaseStatement : salesStatement).value(byNumber);
                if (!(stated == totals))
                    fail(doc, where + "statement net " + std::to_string(stated.net) + " VAT "
                                      + std::to_string(stated.vat) + " gross "
                                      + std::to_string(stated.gross) + " expected net "
                                      + std::to_string(totals.net) + " VAT "
                                      + std::to_string(totals.vat));
            }
            // The tax book: every document but an advance invoice before its
            // final one and an export; a final invoice at its whole order's
            // net in złoty.
            if (doc.kind != law::Kind::Advance && doc.kind != law::Kind::Export) {
                Int income = totals.net;
                if (k == 0 && doc.kind == law::Kind::Final)
                    income = netOf(buckets(inZloty(rateFigures(doc.states[0], doc.basis),
                                                   doc.states[0].quote, doc.currency->units)));
                if (taxBook.value(byNumber).net != income)
                    fail(doc, where + "tax book " + std::to_string(taxBook.value(byNumber).net)
                                      + " expected " + std::to_string(income));
            }
            if (bought) {
                const Leaves wanted = {{QStringLiteral("K_45"), dotted(totals.net)},
                                       {QStringLiteral("K_46"), dotted(totals.vat)}};
                inputTax[month] += totals.vat;
                const Leaves filed = vatPurchases.value(number);
                if (filed != wanted)
                    fail(doc, where + "JPK_VAT " + show(filed) + "\n  expected " + show(wanted));
                continue;
            }
            const int kind = doc.kind == law::Kind::Eu ? 8 : doc.kind == law::Kind::Export ? 12 : 0;
            const VatFigures fields = vatFigures(figures.zloty);
            if (withoutField(fields))
                withoutFieldDocs[month] << number;
            const Leaves wanted = vatFileLeaves(fields, kind);
            outputTax[month] += fields[K16] + fields[K18] + fields[K20];
            const Leaves filed = vatSales.value(number);
            if (filed != wanted)
                fail(doc, where + "JPK_VAT " + show(filed) + "\n  expected " + show(wanted));
            // (A correction of an advance invoice that is not final: its
            // row in the invoice file is left out of the comparison.)
            if (k > 0 && doc.kind == law::Kind::Advance) {
                const auto filed = invoiceFiles[code].value(number);
                if (filed.count(QStringLiteral("P_15"))) {
                    invoiceFileGross[month][code] += shownGrosze(filed.at(QStringLiteral("P_15")));
                    invoiceFileCount[month][code] += 1;
                }
                continue;
            }
            const Leaves invoiceWanted = invoiceFileLeaves(invoiceFields(figures.own));
            const Leaves invoiceFiled = invoiceFiles[code].value(number);
            invoiceFileGross[month][code] += shownGrosze(invoiceWanted.at(QStringLiteral("P_15")));
            invoiceFileCount[month][code] += 1;
            if (invoiceFiled != invoiceWanted)
                fail(doc, where + "JPK_FA " + show(invoiceFiled) + "\n  expected "
                                  + show(invoiceWanted));
        }
    }
    for (auto month = months.constBegin(); month != months.constEnd(); ++month) {
        const QDate from = month.key();
        SCOPED_TRACE(from.toString(QStringLiteral("yyyy-MM")).toStdString());
        QStringList withoutFieldHere = withoutFieldDocs.value(from);
        withoutFieldHere.sort();
        const QString problem = problems.value(from);
        if (withoutFieldHere.isEmpty()) {
            EXPECT_EQ(problem.toStdString(), "");
            if (!salesControls[from].isEmpty()) {
                EXPECT_EQ(salesControls[from].value(QStringLiteral("PodatekNalezny")).toStdString(),
                          dotted(outputTax.value(from)).toStdString());
                EXPECT_EQ(outputTax.value(from), registerTax.value(from));
            }
        } else {
            EXPECT_EQ(namedDocuments(problem), withoutFieldHere) << problem.toStdString();
        }
        if (purchaseControls[from].isEmpty()) {
            EXPECT_EQ(inputTax.value(from), 0);
        } else {
            EXPECT_EQ(purchaseControls[from].value(QStringLiteral("PodatekNaliczony")).toStdString(),
                      dotted(inputTax.value(from)).toStdString());
        }
        for (const QString &code : month.value()) {
            EXPECT_EQ(invoiceControls[from][code].value(QStringLiteral("WartoscFaktur")).toStdString(),
                      dotted(invoiceFileGross[from].value(code)).toStdString())
                    << code.toStdString();
            EXPECT_EQ(invoiceControls[from][code].value(QStringLiteral("LiczbaFaktur")).toInt(),
                      invoiceFileCount[from].value(code))
                    << code.toStdString();
        }
    }
    EXPECT_EQ(failures, 0) << "documents whose figures differ from the law's (the first 30 above)";
}

// 5 000 documents in a hundred databases of 50, from seed 20260201 onwards
// (document i from seed 20260201 + i, an advance invoice's chain grown from
// it), each correction opened from the register and saved through the
// issuing tab (store()); each database's months are read and filed one by
// one.
TEST_P(DocumentLaw, everyDocumentsTabHeaderRegistersBookAndFilesCarryTheLawsFigures)
{
    std::vector<Doc> docs;
    // Advance invoices corrected before their final invoice and correction
    // chains stored without links (lawfigures.h, `Draws`) are drawn always.
    Draws draws;
    draws.correctedAdvanceInvoices = true;
    draws.unlinkedCorrections = true;
    draws.correctedChainLinks = true;
    // Corrections dated before the one before them, made at a second desk,
    // advance shares on half a grosz.
    draws.correctionRoads = true;
    // A drawn advance invoice often grows into a chain of its order (more
    // advance invoices, the final one, the order sometimes edited between
    // them, a link sometimes corrected), each link one of the case's fifty.
    for (int i = 0; docs.size() < size_t(s_perCase); ++i) {
        const int index = GetParam() * s_perCase + i;
        const Doc doc = generate(s_seed + quint32(index), index, draws);
        std::vector<Doc> links = chain(doc, index, draws);
        if (links.empty())
            links.push_back(doc);
        for (const Doc &link : links) {
            if (docs.size() == size_t(s_perCase))
                break;
            docs.push_back(link);
            ASSERT_TRUE(store(docs.back())) << describe(docs.back());
        }
    }
    check(docs);
}

INSTANTIATE_TEST_SUITE_P(Seeds, DocumentLaw, ::testing::Range(0, 100));

namespace {

// A decimal as typed ("0,001", "33,3333") in ten-thousandths.
Int typed(const char *text)
{
    const QStringList parts = QString::fromLatin1(text).split(QLatin1Char(','));
    Int value = parts.at(0).toLongLong() * 10000;
    if (parts.size() > 1)
        value += parts.at(1).leftJustified(4, QLatin1Char('0')).toLongLong();
    return value;
}

Line typedLine(const char *quantity, const char *price, const char *rate)
{
    return Line{QLatin1String(rate), typed(quantity), typed(price)};
}

// A document users met, issued on 2 January 2017 in the currency of the
// law's table at `currency`, each correction five days after the state
// before it.
Doc reported(const char *number, law::Kind kind, int currency, int basis,
             std::vector<State> states)
{
    Doc doc;
    doc.kind = kind;
    doc.currency = &s_currencies[currency];
    doc.basis = basis;
    doc.states = std::move(states);
    doc.number = QLatin1String(number);
    for (size_t k = 0; k < doc.states.size(); ++k) {
        doc.states[k].day = QDate(2017, 1, 2 + 5 * int(k));
        if (k > 0)
            doc.corrections << QStringLiteral("%1/K%2").arg(doc.number).arg(k);
    }
    return doc;
}

} // namespace

// Documents users reported, stored through the document classes and checked
// like the drawn ones: the tab after "Popraw dokument", the stored header,
// the printout, every register, statement, the tax book and both files of
// the month carry the law's figures. The figures below are worked out by
// hand, and the law's rules give them for these documents.
class ReportedDocuments : public DocumentLaw
{
protected:
    void storeAndCheck(const std::vector<Doc> &docs)
    {
        for (const Doc &doc : docs)
            ASSERT_TRUE(store(doc)) << describe(doc) << errorLines().join('\n').toStdString();
        check(docs);
    }
};

// A correction at 7 % filed in the invoice file; a euro invoice whose rate
// columns add up to more than its converted header; a gross-based euro
// invoice corrected in its 8 % line alone; VAT taken out of a gross sum
// once; VAT of rates with decimals; a euro invoice of three rates on the
// gross basis converted per rate; long decimals on both bases.
TEST_F(ReportedDocuments, bookEveryRateOnceInEveryViewAndFile)
{
    const std::vector<Doc> docs = {
            reported("R/1/2017", law::Kind::Invoice, 0, 0,
                     {{{typedLine("1", "100", "23"), typedLine("1", "100", "7")}, 10000, {}},
                      {{typedLine("1", "100", "23"), typedLine("1", "50", "7")}, 10000, {}}}),
            reported("R/2/2017", law::Kind::Invoice, 1, 0,
                     {{{typedLine("1", "100,02", "23"), typedLine("1", "50,05", "8"),
                        typedLine("1", "20,03", "5")},
                       43012, {}},
                      {{typedLine("1", "90,02", "23"), typedLine("1", "50,05", "8"),
                        typedLine("1", "20,03", "5")},
                       42000, {}}}),
            reported("R/3/2017", law::Kind::Invoice, 1, 1,
                     {{{typedLine("1", "100,02", "23"), typedLine("1", "50", "8")}, 43012, {}},
                      {{typedLine("1", "100,02", "23"), typedLine("1", "40", "8")}, 43012, {}}}),
            reported("R/4/2017", law::Kind::Invoice, 0, 1,
                     {{{typedLine("1", "599,09", "23")}, 10000, {}}}),
            reported("R/5/2017", law::Kind::Invoice, 0, 0,
                     {{{typedLine("1", "100,23", "6,5"), typedLine("1", "201,37", "13,5")}, 10000, {}}}),
            reported("R/6/2017", law::Kind::Invoice, 1, 1,
                     {{{typedLine("1", "19,99", "23"), typedLine("1", "29,99", "23"),
                        typedLine("1", "10,01", "8"), typedLine("1", "3,33", "5"), typedLine("1", "3,34", "5")},
                       43210, {}}}),
            reported("R/7/2017", law::Kind::Invoice, 0, 1,
                     {{{typedLine("3", "10,125", "23"), typedLine("3", "33,3333", "23"),
                        typedLine("7", "0,333", "23"), typedLine("12", "1,0049", "23"),
                        typedLine("2", "10,125", "23"), typedLine("3", "0,005", "23"),
                        typedLine("0,001", "33,33", "23"), typedLine("1", "10,125", "23")},
                       10000, {}}}),
            reported("R/8/2017", law::Kind::Invoice, 0, 0,
                     {{{typedLine("0,001", "33,3333", "23"), typedLine("1,5", "7,1234", "8")}, 10000, {}}}),
    };
    storeAndCheck(docs);

    // 100 at 7 % corrected to 50: -50,00 net and -3,50 VAT at the 7 % field.
    const Leaves correction = invoiceFileLeaves(invoiceFields(booked(docs[0], 1).own));
    EXPECT_EQ(correction.at(QStringLiteral("P_13_2")), QStringLiteral("-50.00"));
    EXPECT_EQ(correction.at(QStringLiteral("P_14_2")), QStringLiteral("-3.50"));
    EXPECT_EQ(correction.at(QStringLiteral("P_15")), QStringLiteral("-53.50"));
    // 430,21 + 215,28 + 86,15 net and 98,93 + 17,20 + 4,30 VAT.
    const Buckets euro = buckets(booked(docs[1], 0).zloty);
    EXPECT_EQ(netOf(euro) + vatOf(euro), 85207);
    // The 23 % line was not touched: nothing at 23 % in the correction.
    const Buckets untouched = buckets(booked(docs[2], 1).zloty);
    EXPECT_EQ(untouched[N23], 0);
    EXPECT_EQ(untouched[V23], 0);
    // 599,09 at 23 % holds 112,02496 of VAT: 112,02, net 487,07.
    const Figure gross = total(rateFigures(docs[3].states[0], 1));
    EXPECT_EQ(gross.vat, 11202);
    EXPECT_EQ(gross.net, 48707);
    // 6,51495 and 27,18495 of VAT: 33,69, and 335,29 to pay.
    const Figure decimals = total(rateFigures(docs[4].states[0], 0));
    EXPECT_EQ(decimals.vat, 3369);
    EXPECT_EQ(decimals.gross(), 33529);
    // At 4,3210: 243,06 net, 44,98 VAT, 288,04 in złoty.
    const Buckets converted = buckets(booked(docs[5], 0).zloty);
    EXPECT_EQ(netOf(converted), 24306);
    EXPECT_EQ(vatOf(converted), 4498);
    EXPECT_EQ(netOf(converted) + vatOf(converted), 28804);
    // 3 x 33,3333 is 100,00 and 12 x 1,0049 is 12,06: 175,20 in all.
    EXPECT_EQ(total(rateFigures(docs[6].states[0], 1)).gross(), 17520);
    // A thousandth of a piece at 33,3333 is worth 0,03; its price is
    // printed 33,33.
    EXPECT_EQ(lineValue(docs[7].states[0].lines[0]), 3);
    EXPECT_EQ(divide(docs[7].states[0].lines[0].price, 100), 3333);
}

// A euro invoice at 4,4950: 100,01 at 23 % is 449,544950 zł, booked 449,54
// (a product brought to four places first, 449,5450, would go a grosz up),
// and a purchase of 180,01 at the same quote, 809,14495 zł, booked 809,14.
TEST_F(ReportedDocuments, eachRateIsConvertedOnceInEveryViewAndFile)
{
    const std::vector<Doc> docs = {
            reported("E/1/2017", law::Kind::Invoice, 1, 0,
                     {{{typedLine("1", "100,01", "23"), typedLine("1", "50", "8")}, 44950, {}}}),
            reported("Z/1/2017", law::Kind::Purchase, 1, 0,
                     {{{typedLine("1", "180,01", "23")}, 44950, {}}}),
    };
    storeAndCheck(docs);

    // 449,54 + 103,39 (23,00 VAT) + 224,75 + 17,98 (4,00 VAT).
    const Buckets sale = buckets(booked(docs[0], 0).zloty);
    EXPECT_EQ(sale[N23], 44954);
    EXPECT_EQ(sale[V23], 10339);
    EXPECT_EQ(sale[N8], 22475);
    EXPECT_EQ(netOf(sale) + vatOf(sale), 79566);
    EXPECT_EQ(netOf(buckets(booked(docs[1], 0).zloty)), 80914);
    // Read straight from the register too.
    const QMap<QString, Row> purchases = registerRows(
            QStringLiteral("SELECT * FROM V_REJESTR_FAKTUR_ZAK_ALL WHERE ID_SPRZEDAWCY = ?"
                           " AND DATA_WYST BETWEEN ? AND ?"),
            {QStringLiteral("FIRMA"), QDate(2017, 1, 1), QDate(2017, 1, 31)}, "IDENT");
    EXPECT_EQ(purchases.value(registerKey(QStringLiteral("Z/1/2017"), QDate(2017, 1, 2)))
                      .buckets[N23],
              80914);
    const QMap<QString, Row> sales = registerRows(
            QStringLiteral("SELECT * FROM V_REJESTR_FAKTUR_ALL_SUMAN WHERE ID_SPRZEDAWCY = ?"
                           " AND DATA_WYST BETWEEN ? AND ?"),
            {QStringLiteral("FIRMA"), QDate(2017, 1, 1), QDate(2017, 1, 31)}, "NR_FAKTURY");
    EXPECT_EQ(sales.value(registerKey(QStringLiteral("E/1/2017"), QDate(2017, 1, 2))).buckets[N23],
              44954);
}

namespace {

// The log lines of the schema statements, for a failure's message.
class KeptLog : public ILogging
{
public:
    void error(const QString &text) override { lines << text; }
    void debug(const QString &text) override { lines << text; }

    QStringList lines;
};

// Every row of a statement, each as a line of its values (amounts to four
// places), the lines sorted: what a reader of the view gets, in any order.
QStringList rowTexts(const QSqlDatabase &db, const QString &sql, const QVariantList &values)
{
    QSqlQuery q(db);
    EXPECT_TRUE(q.prepare(sql)) << q.lastError().text().toStdString();
    for (const QVariant &v : values)
        q.addBindValue(v);
    EXPECT_TRUE(q.exec()) << q.lastError().text().toStdString() << " " << sql.toStdString();
    QStringList rows;
    while (q.next()) {
        QStringList cells;
        for (int i = 0; i < q.record().count(); ++i) {
            const QVariant v = q.value(i);
            const int type = v.typeId();
            cells << (v.isNull() ? QStringLiteral("NULL")
                      : type == QMetaType::Double || type == QMetaType::LongLong
                                      || type == QMetaType::Int
                              ? QString::number(v.toDouble(), 'f', 4)
                              : v.toString());
        }
        rows << cells.join(QLatin1Char('|'));
    }
    rows.sort();
    return rows;
}

} // namespace

class StoredFiguresUpgrade : public DocumentLaw
{
protected:
    // The month read and filed before and after the upgrade, one a case: the
    // same database and upgrade each time, its reads dealt to three cases so
    // that each stays well inside the test limit on a busy machine.
    int month() const { return GetParam(); }

    static constexpr int s_perKind = 10;
    static constexpr quint32 s_upgradeSeed = 20260117;
    static constexpr int s_months = 3;

    // Ten documents of every kind drawn from a fixed seed by the law's
    // generator (corrected advance invoices and chains stored without their
    // links among them), issued in one of the first three months of 2017 in
    // turn and each correction in a later month or five days later, March
    // at the latest.
    static std::vector<Doc> drawn()
    {
        Draws draws;
        draws.correctedAdvanceInvoices = true;
        draws.unlinkedCorrections = true;
        std::map<law::Kind, int> count;
        std::vector<Doc> docs;
        for (quint32 seed = s_upgradeSeed; docs.size() < 9 * size_t(s_perKind); ++seed) {
            Doc doc = generate(seed, int(docs.size()), draws);
            if (count[doc.kind] == s_perKind)
                continue;
            ++count[doc.kind];
            const int first = int(docs.size()) % s_months;
            for (size_t k = 0; k < doc.states.size(); ++k)
                doc.states[k].day = QDate(2017, 1 + std::min(first + int(k), s_months - 1),
                                          2 + 5 * int(k));
            docs.push_back(doc);
        }
        return docs;
    }
};

// A database of the version before the figures were stored, filled through
// the program's own document classes with every kind of document across
// three months (invoices, bills, intra-EU, export and foreign invoices,
// advance and final invoices, RR and purchase invoices, corrections of each
// kind that takes them, some stored without their links, in four
// currencies, quantities and prices with up to four places), is upgraded:
// every month's registers, statements, tax book, JPK_VAT and JPK_FA in each
// currency are the same to the grosz after the upgrade as before it (a month
// a case).
TEST_P(StoredFiguresUpgrade, keepsEveryMonthsRegistersTaxBookAndFilesAsBooked)
{
    const std::vector<Doc> docs = drawn();
    // What the draw holds: every kind, corrections of every kind that takes
    // them, chains stored without links, corrections in a later month.
    std::set<law::Kind> kinds, corrected;
    int unlinked = 0, laterMonth = 0;
    for (const Doc &doc : docs) {
        kinds.insert(doc.kind);
        if (doc.states.size() > 1)
            corrected.insert(doc.kind);
        unlinked += doc.unlinked ? 1 : 0;
        laterMonth += doc.states.back().day.month() > doc.states.front().day.month() ? 1 : 0;
        ASSERT_TRUE(store(doc)) << describe(doc) << errorLines().join('\n').toStdString();
    }
    EXPECT_EQ(kinds.size(), 9u);
    for (law::Kind kind : {law::Kind::Invoice, law::Kind::Bill, law::Kind::Eu, law::Kind::Advance,
                           law::Kind::Final, law::Kind::Rr})
        EXPECT_TRUE(corrected.count(kind)) << kindName(kind);
    EXPECT_GT(unlinked, 0);
    EXPECT_GT(laterMonth, 0);
    QSqlDatabase db = data.module()->mainDatabase();

    // The database as the earlier version left it, a state no road of this
    // version makes, so it is made by raw statements: no stored figures and
    // no record of their one-time filling, the earlier version's views (kept
    // as that version made them) and its version number. (The empty table
    // and its upkeep stay; nothing is saved until the upgrade has run.)
    // Whatever the module's reads left open ends first: the statements below
    // run in transactions of their own.
    db.commit();
    {
        KeptLog log;
        SchemaConnection connection(db, log);
        // One reconnect after all the drops, as the upgrade makes them: a fresh attachment
        // after each drop costs the engine far more than the drop.
        connection.setReconnectsDeferred(true);
        dropAllViews(connection);
        ASSERT_TRUE(connection.flushReconnect()) << log.lines.join('\n').toStdString();
        connection.setReconnectsDeferred(false);
        ASSERT_TRUE(connection.useDynamic(QStringLiteral("DELETE FROM KWOTY_DOKUMENTOW"), false,
                                          true))
                << log.lines.join('\n').toStdString();
        QFile file(QStringLiteral(KORTUM_JPK_TEST_DATA "/views-144.sql"));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(file.readAll());
        int made = 0;
        for (QString statement : text.split(QStringLiteral("\n-- end of view\n"))) {
            while (statement.startsWith(QLatin1String("--")))
                statement = statement.mid(statement.indexOf(QLatin1Char('\n')) + 1);
            if (statement.trimmed().isEmpty())
                continue;
            ASSERT_TRUE(connection.execSql(statement)) << log.lines.join('\n').toStdString();
            ++made;
        }
        EXPECT_EQ(made, 38);
        // The audit files also read the other rates' split and the invoice file's
        // lines in their order, views that came after those kept above and read
        // the lines, not the booked figures: the split as the earlier version made
        // it (a correction measured against the one it names), the lines as this
        // version makes them.
        QFile split(QStringLiteral(KORTUM_JPK_TEST_DATA "/other-rates-148.sql"));
        ASSERT_TRUE(split.open(QIODevice::ReadOnly));
        QString splitView = QString::fromUtf8(split.readAll());
        while (splitView.startsWith(QLatin1String("--")))
            splitView = splitView.mid(splitView.indexOf(QLatin1Char('\n')) + 1);
        ASSERT_TRUE(connection.execSql(splitView)) << log.lines.join('\n').toStdString();
        ASSERT_TRUE(connection.execSql(QStringLiteral("DROP VIEW V_JPK_FA_POSITIONS")))
                << log.lines.join('\n').toStdString();
        ASSERT_TRUE(connection.execSql(JpkViews::positions()))
                << log.lines.join('\n').toStdString();
        ASSERT_TRUE(connection.useDynamic(QStringLiteral("DELETE FROM MIGRACJE"), false, true));
        ASSERT_TRUE(connection.useDynamic(QStringLiteral("UPDATE VERSION SET VERSION = 144"),
                                          true, true));
    }

    // Before the upgrade the files are written as that version wrote them.
    auto everything = [&](bool earlierVersion) {
        QMap<QString, QStringList> books;
        {
            const int month = this->month();
            const QDate from = QDate(2017, 1, 1).addMonths(month);
            const QDate to = from.addMonths(1).addDays(-1);
            const QVariantList period = {QStringLiteral("FIRMA"), from, to};
            const QString where =
                    QStringLiteral(" WHERE ID_SPRZEDAWCY = ? AND DATA_WYST BETWEEN ? AND ?");
            const QString m = QString::number(month + 1) + QLatin1Char(' ');
            for (const char *view : {"V_REJESTR_FAKTUR_ALL_SUMAN", "V_REJESTR_FAKTUR_ZAK_ALL",
                                     "V_ZESTAWIENIE_FAKTUR_ALL", "V_ZESTAWIENIE_FAKTUR_ZAK"})
                books[m + QLatin1String(view)] = rowTexts(
                        db, QStringLiteral("SELECT * FROM ") + QLatin1String(view) + where,
                        period);
            books[m + QStringLiteral("V_PKPIR")] = rowTexts(
                    db,
                    QStringLiteral("SELECT * FROM V_PKPIR WHERE IDENT_SPRZEDAWCY = ? AND "
                                   "DATA_WYSTAWIENIA BETWEEN ? AND ?"),
                    period);
            auto file = [&](IJpkDocument &writer, const QString &code, const char *name) {
                const QString path = env.path(QStringLiteral("%1-%2-%3.xml")
                                                      .arg(QLatin1String(name), code)
                                                      .arg(month));
                writer.generateHeader(from, to, QStringLiteral("1471"), code);
                Vendor seller;
                EXPECT_TRUE(seller.load(QStringLiteral("FIRMA"), true));
                EXPECT_TRUE(writer.generateSubject(seller));
                EXPECT_TRUE(writer.generateContent(QStringLiteral("FIRMA")));
                EXPECT_TRUE(writer.save(path));
                QStringList elements;
                for (const JpkFileElement &e : readFile(path)) {
                    QStringList leaves;
                    for (auto it = e.leaves.constBegin(); it != e.leaves.constEnd(); ++it) {
                        if (it.key() != QLatin1String("DataWytworzeniaJPK"))
                            leaves << it.key() + QLatin1Char('=') + it.value();
                    }
                    elements << e.name + QLatin1Char(' ') + leaves.join(QLatin1Char(' '));
                }
                books[m + QLatin1String(name) + QLatin1Char(' ') + code] = elements;
            };
            JpkVat current;
            JpkVatThroughViews earlier;
            file(earlierVersion ? earlier : current, QStringLiteral("PLN"), "JPK_VAT");
            for (const Currency &money : s_currencies) {
                JpkFa invoices;
                file(invoices, QLatin1String(money.code), "JPK_FA");
            }
        }
        return books;
    };
    const QMap<QString, QStringList> before = everything(true);
    int rows = 0;
    for (const QStringList &book : before)
        rows += int(book.size());
    // Something in the month's register, tax book and file.
    for (const char *book : {"V_REJESTR_FAKTUR_ALL_SUMAN", "V_REJESTR_FAKTUR_ZAK_ALL", "V_PKPIR",
                             "JPK_FA EUR"})
        EXPECT_FALSE(before.value(QStringLiteral("%1 %2").arg(month() + 1).arg(QLatin1String(book)))
                             .isEmpty())
                << month() + 1 << ' ' << book;

    {
        KeptLog log;
        SchemaConnection connection(db, log);
        ASSERT_TRUE(updateDatabase(connection, nullptr, nullptr, upgradeSteps()))
                << log.lines.join('\n').toStdString();
    }
    EXPECT_EQ(select(QStringLiteral("SELECT VERSION FROM VERSION")).value(0).value(0).toInt(),
              MainSchema::currentVersion);
    EXPECT_GT(select(QStringLiteral("SELECT COUNT(*) FROM KWOTY_DOKUMENTOW")).value(0).value(0).toInt(),
              int(docs.size()));
    const QMap<QString, QStringList> after = everything(false);
    EXPECT_EQ(after.keys(), before.keys());
    for (auto it = before.constBegin(); it != before.constEnd(); ++it) {
        const QStringList now = after.value(it.key());
        EXPECT_EQ(now, it.value()) << it.key().toStdString();
    }
    EXPECT_GT(rows, 50);
}

INSTANTIATE_TEST_SUITE_P(Months, StoredFiguresUpgrade, ::testing::Range(0, 3));

// Single documents of the shapes the draws above first met, each written out.
class DocumentLawCase : public DocumentLaw
{
protected:
    static Doc invoice(const Currency &money, int basis, std::vector<State> states)
    {
        Doc doc;
        doc.currency = &money;
        doc.basis = basis;
        doc.states = std::move(states);
        doc.number = QStringLiteral("F1/2017");
        for (size_t k = 1; k < doc.states.size(); ++k)
            doc.corrections << QStringLiteral("K%1/2017").arg(k);
        return doc;
    }
};

// A line of no quantity keeps the unit price typed into it, on both bases:
// stored, shown again after "Popraw dokument" and printed, on an invoice and
// on the correction that brings a line's quantity to nothing.
TEST_F(DocumentLawCase, ALineOfNoQuantityKeepsItsTypedUnitPrice)
{
    for (int basis : {0, 1}) {
        SCOPED_TRACE(basis);
        Doc doc = invoice(s_currencies[0], basis,
                          {{{{QStringLiteral("23"), 0, 865107880}, {QStringLiteral("8"), 10000, 123456}},
                            10000, QDate(2017, 3, 1)},
                           {{{QStringLiteral("23"), 20000, 865107880}, {QStringLiteral("8"), 0, 123456}},
                            10000, QDate(2017, 3, 2)}});
        doc.number = QStringLiteral("F%1/2017").arg(basis);
        doc.corrections = {QStringLiteral("K%1/2017").arg(basis)};
        ASSERT_TRUE(store(doc));
        EXPECT_EQ(storedLinesDiffer(doc, 0) + storedLinesDiffer(doc, 1), "");
        EXPECT_EQ(tabDiffers(doc), "");
    }
}

// The second correction of a euro invoice prints the state before it at the
// first correction's quote, which booked it, and its own state at its own.
TEST_F(DocumentLawCase, ASecondCorrectionConvertsTheStateBeforeItAtTheQuoteThatBookedIt)
{
    const Doc doc = invoice(s_currencies[1], 1,
                            {{{{QStringLiteral("np."), 103000, 340000},
                               {QStringLiteral("8"), 152200, 23550000}},
                              44272, QDate(2017, 1, 4)},
                             {{{QStringLiteral("np."), 0, 340000},
                               {QStringLiteral("8"), 152200, 23550000}},
                              41635, QDate(2017, 1, 5)},
                             {{{QStringLiteral("np."), 0, 340000},
                               {QStringLiteral("8"), 152200, 10474250}},
                              40756, QDate(2017, 3, 15)}});
    ASSERT_TRUE(store(doc));
    // Before the second correction: 33 188,06 EUR and 2 655,04 VAT at 4,1635.
    EXPECT_EQ(tabDiffers(doc), "");
}

// An advance chain of an order stored link by link as the issuing tab stores
// it: the advance invoices paid those amounts (grosze), each a day after the
// one before, then the final invoice, which settles the rest.
static std::vector<Doc> advanceChain(int basis, const std::vector<Line> &lines,
                                     const std::vector<Int> &advances)
{
    Doc order;
    order.kind = Kind::Advance;
    order.basis = basis;
    order.states = {{lines, 10000, QDate(2017, 5, 2)}};
    const Int gross = total(rateFigures(order.states[0], basis)).gross();
    std::vector<Doc> links;
    Int left = gross;
    for (size_t j = 0; j <= advances.size(); ++j) {
        Doc link = order;
        const bool closing = j == advances.size();
        link.kind = closing ? Kind::Final : Kind::Advance;
        link.number = QStringLiteral("ZAL%1/2017").arg(j + 1);
        link.states[0].day = QDate(2017, 5, 2).addDays(int(j));
        for (const Doc &before : links) {
            link.earlier.push_back(before.paid);
            link.earlierNumbers << before.number;
        }
        if (!links.empty())
            link.previous = links.back().number;
        link.paid = closing ? left : advances[j];
        left -= link.paid;
        links.push_back(link);
    }
    return links;
}

// The final invoice's VAT is the order's VAT less the VAT of the advance
// invoices before it: order 100,00 at 23 % (VAT 18,70), advance 25,00 (VAT
// 4,67), final invoice 75,00 with VAT 14,03 (its own spread would give
// 14,02), on the tab, the printout, the register, JPK_VAT and JPK_FA.
TEST_F(DocumentLawCase, AFinalInvoiceSettlesTheOrdersTaxLessTheAdvances)
{
    const std::vector<Doc> docs = advanceChain(1, {{QStringLiteral("23"), 10000, 1000000}}, {2500});
    ASSERT_EQ(docs.size(), 2u);
    const Figure settledVat = total(settled(docs[1]));
    EXPECT_EQ(settledVat.vat, 1403);
    EXPECT_EQ(settledVat.gross(), 7500);
    for (const Doc &doc : docs)
        ASSERT_TRUE(store(doc)) << describe(doc);
    check(docs);
}

// Two rates, two advance invoices: each rate of the final invoice is that
// rate of the order less that rate of each advance invoice, and the chain's
// tax of each rate adds up to the order's.
TEST_F(DocumentLawCase, AFinalInvoiceSettlesEachRateOfTheOrderLessTheAdvances)
{
    std::vector<Doc> all;
    for (int basis : {0, 1}) {
        std::vector<Doc> docs = advanceChain(
                basis, {{QStringLiteral("23"), 30000, 333300}, {QStringLiteral("8"), 10000, 77700}},
                {3333, 2501});
        for (size_t j = 0; j < docs.size(); ++j) {
            docs[j].number = QStringLiteral("ZAL%1-%2/2017").arg(basis).arg(j + 1);
            docs[j].earlierNumbers.clear();
            for (size_t i = 0; i < j; ++i)
                docs[j].earlierNumbers << docs[i].number;
            if (j > 0)
                docs[j].previous = docs[j - 1].number;
        }
        // The law's own sum: the chain's net and VAT of each rate are the order's.
        const auto order = rateFigures(docs[0].states[0], basis);
        std::map<QString, Figure> chain;
        for (const Doc &doc : docs) {
            for (const auto &[rate, f] : settled(doc)) {
                chain[rate].net += f.net;
                chain[rate].vat += f.vat;
            }
        }
        for (const auto &[rate, f] : order) {
            EXPECT_EQ(chain[rate].vat, f.vat) << "basis " << basis << " rate " << rate.toStdString();
            EXPECT_EQ(chain[rate].net, f.net) << "basis " << basis << " rate " << rate.toStdString();
        }
        all.insert(all.end(), docs.begin(), docs.end());
    }
    for (const Doc &doc : all)
        ASSERT_TRUE(store(doc)) << describe(doc);
    check(all);
}

// An order edited between the links of its chain: link j is issued on
// orders[j] and paid advances[j] (grosze); the final invoice, the last link,
// settles what is left of its own order. Numbers "<prefix>1/2017" onwards.
static std::vector<Doc> editedChain(const QString &prefix, int basis,
                                    const std::vector<std::vector<Line>> &orders,
                                    const std::vector<Int> &advances)
{
    std::vector<Doc> links = advanceChain(basis, orders.back(), advances);
    Int received = 0;
    for (size_t j = 0; j < links.size(); ++j) {
        Doc &link = links[j];
        link.number = QStringLiteral("%1%2/2017").arg(prefix).arg(j + 1);
        link.states[0].lines = orders.at(j);
        link.earlierNumbers.clear();
        for (size_t i = 0; i < j; ++i) {
            link.earlierNumbers << links[i].number;
            link.earlierOrders.push_back(links[i].states[0]);
        }
        link.previous = j > 0 ? links[j - 1].number : QString();
        if (j + 1 == links.size())
            link.paid = total(rateFigures(link.states[0], basis)).gross() - received;
        received += link.paid;
    }
    return links;
}

// Each earlier advance invoice is taken off the final invoice as it was
// booked, spread over the order it was issued on, rate by rate, whatever the
// order became since: the final invoice's tab, printout, stored figures,
// register and both files carry the same settlement.
TEST_F(DocumentLawCase, AFinalInvoiceAfterAnEditedOrderSettlesWhatEachAdvanceBooked)
{
    const QString r23 = QStringLiteral("23");
    const QString r8 = QStringLiteral("8");
    const QString r5 = QStringLiteral("5");
    struct Case
    {
        const char *what;
        std::vector<Doc> docs;
        // The final invoice's gross and VAT per rate, in grosze, worked out by hand.
        std::map<QString, Figure> settles;
    };
    std::vector<Case> cases;
    // 100,00 at 23 % and 100,00 at 8 %, gross basis, advance 100,00 (23 %:
    // 50,00 with VAT 9,35; 8 %: 50,00 with VAT 3,70); then the 23 % line costs
    // 300,00 (VAT 56,10; 8 %: 7,41).
    cases.push_back({"a line's price changed",
                     editedChain(QStringLiteral("ZP"), 1,
                                 {{{r23, 10000, 1000000}, {r8, 10000, 1000000}},
                                  {{r23, 10000, 3000000}, {r8, 10000, 1000000}}},
                                 {10000}),
                     {{r23, {25000 - 4675, 4675}}, {r8, {5000 - 371, 371}}}});
    // Net basis: 50,00 at 23 % (gross 61,50), advance 30,75 (VAT 5,75); then
    // 50,00 at 8 % added (VAT 4,00), of which no advance took anything.
    cases.push_back({"a line at another rate added",
                     editedChain(QStringLiteral("ZR"), 0, {{{r23, 10000, 500000}},
                                                           {{r23, 10000, 500000}, {r8, 10000, 500000}}},
                                 {3075}),
                     {{r23, {2500, 575}}, {r8, {5000, 400}}}});
    // Gross basis: 100,00 at 23 % and 50,00 at 5 %, advance 30,00 (23 %:
    // 20,00 with VAT 3,74; 5 %: 10,00 with VAT 0,48); then the 5 % line is
    // taken off: the final invoice settles 80,00 at 23 % with VAT 14,96 and
    // takes the advance's 5 % part off, minus 10,00 with VAT 0,48.
    cases.push_back({"a rate only the advance carried",
                     editedChain(QStringLiteral("ZS"), 1,
                                 {{{r23, 10000, 1000000}, {r5, 10000, 500000}},
                                  {{r23, 10000, 1000000}}},
                                 {3000}),
                     {{r23, {8000 - 1496, 1496}}, {r5, {-1000 + 48, -48}}}});
    std::vector<Doc> all;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const Doc &final = c.docs.back();
        ASSERT_EQ(final.kind, law::Kind::Final);
        std::map<QString, Figure> settles = settled(final);
        for (auto it = settles.begin(); it != settles.end();)
            it = it->second.net == 0 && it->second.vat == 0 ? settles.erase(it) : std::next(it);
        std::map<QString, Figure> expected = c.settles;
        for (auto it = expected.begin(); it != expected.end();)
            it = it->second.net == 0 && it->second.vat == 0 ? expected.erase(it) : std::next(it);
        EXPECT_EQ(settles.size(), expected.size());
        for (const auto &[rate, f] : expected) {
            EXPECT_EQ(settles[rate].net, f.net) << rate.toStdString();
            EXPECT_EQ(settles[rate].vat, f.vat) << rate.toStdString();
        }
        all.insert(all.end(), c.docs.begin(), c.docs.end());
    }
    for (const Doc &doc : all)
        ASSERT_TRUE(store(doc)) << describe(doc);
    check(all);
}

// A final invoice whose earlier advances cannot be read is not printed with
// figures of its own making: the printout fails, the user is told, the
// failure is logged.
TEST_F(DocumentLawCase, AFinalInvoiceIsNotPrintedWhenItsAdvancesCannotBeRead)
{
    const std::vector<Doc> docs =
            advanceChain(1, {{QStringLiteral("23"), 10000, 1000000}}, {2500});
    for (const Doc &doc : docs)
        ASSERT_TRUE(store(doc)) << describe(doc);
    // No road of the program breaks the view the advances are read from:
    // raw SQL makes every read of it fail.
    {
        QSqlQuery q(data.module()->mainDatabase());
        ASSERT_TRUE(q.exec(QStringLiteral(
                "ALTER VIEW V_REJESTR_FAKTUR_ZAL_STAWKI (NR_FAKTURY, VAT, NETTO, KWOTAVAT, BRUTTO)"
                " AS SELECT Z.NR_F_ZAL, CAST('23' AS VARCHAR(10)), CAST(1 AS NUMERIC(18,2)) / 0,"
                " CAST(0 AS NUMERIC(18,2)), CAST(0 AS NUMERIC(18,2)) FROM FAKTURY_ZAL Z")))
                << q.lastError().text().toStdString();
    }
    ASSERT_TRUE(loader->loadAdvance(docs.back().number));
    env.presenter().clear();
    EXPECT_FALSE(actions->runDocumentAction(ActionPdf));
    EXPECT_TRUE(QDir(env.root()).entryList({QStringLiteral("*.pdf")}, QDir::Files).isEmpty());
    EXPECT_TRUE(env.presenter().hasText(QStringLiteral("Błąd podczas przygotowania wydruku.")));
    EXPECT_TRUE(errorLines().join(QLatin1Char('\n')).contains(QStringLiteral("openAdvances")))
            << errorLines().join(QLatin1Char('\n')).toStdString();
}

// Documents users corrected through the tab, as the issue's reports tell
// them; each correction opened from the register ("Faktura korygująca") at
// the state the registers book, typed and saved (store()), then read back,
// printed, booked and filed as the law says (check()).
class CorrectionRoadCase : public DocumentLawCase
{
protected:
    static State state(std::vector<Line> lines, Int quote, const QDate &day)
    {
        return {std::move(lines), quote, day};
    }
};

// An invoice of 10.06 of 2 × 50,00 at 23 %: corrected on 20.06 to 40,00, then
// on 15.06 (made after it) to 30,00; the register books 60,00. The third
// correction, of 25.06, opens at 2 × 30,00 and is saved at 1 × 40,00: its
// document, printout, register row, tax book and both files state
// −20,00 / −4,60 / −24,60 and "Do zwrotu: 24,60 zł" (not −40,00 / −9,20 /
// 49,20 from 2 × 40,00).
TEST_F(CorrectionRoadCase, ACorrectionAfterABackDatedOneStartsAtTheBookedState)
{
    const Doc doc = invoice(s_currencies[0], 0,
                            {state({typedLine("2", "50", "23")}, 10000, QDate(2017, 6, 10)),
                             state({typedLine("2", "40", "23")}, 10000, QDate(2017, 6, 20)),
                             state({typedLine("2", "30", "23")}, 10000, QDate(2017, 6, 15)),
                             state({typedLine("1", "40", "23")}, 10000, QDate(2017, 6, 25))});
    ASSERT_TRUE(store(doc));
    const Figure change = total(booked(doc, 3).own);
    EXPECT_EQ(change.net, -2000);
    EXPECT_EQ(change.vat, -460);
    check({doc});
}

// Gross basis, 13.06: 775 × 1 896,6998 at 8 % and 5 × 4 170,411 at 5 %; the
// second line's price corrected to 547,0245, then to 600. The second
// correction keeps the first line at 1 896,6998 (1 469 942,35): its change
// is 264,88 at 5 % with nothing at 8 %, on its printout, in the register,
// JPK_VAT and JPK_FA.
TEST_F(CorrectionRoadCase, ASecondGrossCorrectionLeavesAnUntouchedLineAsTyped)
{
    const Doc doc = invoice(
            s_currencies[0], 1,
            {state({typedLine("775", "1896,6998", "8"), typedLine("5", "4170,411", "5")}, 10000,
                   QDate(2017, 6, 13)),
             state({typedLine("775", "1896,6998", "8"), typedLine("5", "547,0245", "5")}, 10000,
                   QDate(2017, 6, 20)),
             state({typedLine("775", "1896,6998", "8"), typedLine("5", "600", "5")}, 10000,
                   QDate(2017, 6, 27))});
    ASSERT_TRUE(store(doc));
    const std::map<QString, Figure> change = booked(doc, 2).own;
    EXPECT_EQ(change.at(QStringLiteral("8")).gross(), 0);
    EXPECT_EQ(change.at(QStringLiteral("5")).gross(), 26488);
    check({doc});
}

// A euro invoice at 4,4533 on the gross basis, 27.05: its 0 % line
// (737,6407 × 3 168,219) corrected to no quantity on 09.06, and on 15.07 (at
// 4,2075) brought back to 11: the second correction opens the line at
// 0 × 3 168,219 and books 11 × 3 168,219 = 34 850,41 EUR at 0 %, 146 633,10 zł.
TEST_F(CorrectionRoadCase, ALineSetToNoQuantityIsBroughtBackAtItsPrice)
{
    const Doc doc = invoice(
            s_currencies[1], 1,
            {state({typedLine("5,161", "4457,5", "8"), typedLine("737,6407", "3168,219", "0"),
                    typedLine("3,5", "700,8412", "23")},
                   44533, QDate(2017, 5, 27)),
             state({typedLine("5,161", "4457,5", "8"), typedLine("0", "3168,219", "0"),
                    typedLine("3,5", "700,8412", "23")},
                   42100, QDate(2017, 6, 9)),
             state({typedLine("5,161", "4457,5", "8"), typedLine("11", "3168,219", "0"),
                    typedLine("3,5", "700,8412", "23")},
                   42075, QDate(2017, 7, 15))});
    ASSERT_TRUE(store(doc));
    const Booked change = booked(doc, 2);
    EXPECT_EQ(change.own.at(QStringLiteral("0")).net, 3485041);
    EXPECT_EQ(change.zloty.at(QStringLiteral("0")).net, 14663310);
    check({doc});
}

// A bill of 11,01 zł: desk A opens a correction, desk B opens one too and
// saves its first line at no quantity (10,00); desk A's correction, typed to
// half a piece and saved, is refused with a box saying the bill was corrected
// meanwhile, nothing stored. Opened again it starts at 10,00, and saved at
// half a piece its document and its booked change are one: +0,51.
TEST_F(CorrectionRoadCase, ACorrectionSavedAtAnotherDeskMeanwhileIsToldAndNothingStored)
{
    Doc doc = invoice(s_currencies[0], 0,
                      {state({typedLine("1", "1,01", "zw."), typedLine("1", "10", "zw.")}, 10000,
                             QDate(2017, 6, 1)),
                       state({typedLine("0", "1,01", "zw."), typedLine("1", "10", "zw.")}, 10000,
                             QDate(2017, 6, 2)),
                       state({typedLine("0,5", "1,01", "zw."), typedLine("1", "10", "zw.")}, 10000,
                             QDate(2017, 6, 3))});
    doc.kind = law::Kind::Bill;
    // Store() opens the second correction at desk B before the first is saved
    // at desk A, saves it there (refused, told), and opens it there again.
    doc.secondDesk = {2};
    ASSERT_TRUE(store(doc));
    EXPECT_EQ(total(booked(doc, 2).own).gross(), 51);
    check({doc});
}

// A bill of 130,55 corrected to 80,55 and then to 55,55. "Popraw dokument" on
// the bill shows and prints it as stored; a quantity raised and "Zapisz" is
// refused with a box naming both corrections, and nothing of the bill
// changes. The next correction opens at 55,55, and every figure stays the
// law's.
TEST_F(CorrectionRoadCase, ACorrectedBillIsNotRewrittenByPoprawDokument)
{
    Doc doc = invoice(s_currencies[0], 0,
                      {state({typedLine("1", "100", "zw."), typedLine("1", "30,55", "zw.")}, 10000,
                             QDate(2017, 6, 10)),
                       state({typedLine("1", "50", "zw."), typedLine("1", "30,55", "zw.")}, 10000,
                             QDate(2017, 6, 12)),
                       state({typedLine("1", "50", "zw."), typedLine("1", "5,55", "zw.")}, 10000,
                             QDate(2017, 6, 14)),
                       state({typedLine("0", "50", "zw."), typedLine("1", "5,55", "zw.")}, 10000,
                             QDate(2017, 6, 16))});
    doc.kind = law::Kind::Bill;
    // The first two corrections now; the third after "Popraw dokument".
    Doc corrected = doc;
    corrected.states.resize(3);
    corrected.corrections = corrected.corrections.mid(0, 2);
    ASSERT_TRUE(store(corrected));
    const QString header = QStringLiteral("SELECT * FROM FAKTURY WHERE NR_FAKTURY = ?");
    const QString lines = QStringLiteral("SELECT * FROM WYST_POZYCJE WHERE NR_FAKTURY = ?");
    const QList<QVariantList> headerBefore = select(header, {doc.number});
    const QList<QVariantList> linesBefore = select(lines, {doc.number});

    ASSERT_TRUE(loader->loadInvoice(doc.number));
    // "PDF" prints it as stored, without a box and without a save.
    env.presenter().clear();
    ASSERT_TRUE(actions->output(ActionPdf)) << toldTexts().join('|').toStdString();
    EXPECT_TRUE(toldTexts().isEmpty()) << toldTexts().join('|').toStdString();
    const QStringList files = QDir(env.root()).entryList({QStringLiteral("*.pdf")}, QDir::Files);
    ASSERT_EQ(files.size(), 1);
    EXPECT_EQ(printoutDiffers(doc, 0, pdfText(env.path(files.first()))), "");
    QFile::remove(env.path(files.first()));
    EXPECT_EQ(select(header, {doc.number}), headerBefore);
    // Loaded again, a quantity raised: "Zapisz" is refused.
    ASSERT_TRUE(loader->loadInvoice(doc.number));
    tab->editCell(0, positionColumnOf(QStringLiteral("ILOSC")), QStringLiteral("2"));
    tab->confirmItems();
    env.presenter().clear();
    EXPECT_FALSE(actions->output(ActionSave));
    EXPECT_EQ(toldTexts(), QStringList{IAmendingDocument::correctedDocumentText(
                                   doc.number, corrected.corrections)});
    EXPECT_EQ(select(header, {doc.number}), headerBefore);
    EXPECT_EQ(select(lines, {doc.number}), linesBefore);
    actions->newDocument();

    ASSERT_TRUE(openCorrection(firstDesk(), doc, 2));
    ASSERT_TRUE(saveCorrection(firstDesk(), doc, 2, 3));
    check({doc});
}

// An advance invoice in złoty on the net basis, each rate's share of what was
// paid booked as printed:
// - 1 × 701,96 at 23 % and 1 × 83 942,64 at 8 % (order gross 91 521,46), paid
//   56 782,61: the 23 % rate's share is 863,41 × 56 782,61 / 91 521,46 =
//   535,685, 535,69; the register, JPK_VAT and JPK_FA book 435,52 / 100,17 at
//   23 % and 52 080,48 / 4 166,44 at 8 %;
// - an order near the largest a document holds, 1 × 2 345 678 901,23 at 23 %
//   and 1 × 4 567 890 123,45 at 8 % (gross 7 818 506 381,84), paid
//   3 210 987 654,32: 2 885 185 048,51 × 3 210 987 654,32 / 7 818 506 381,84 =
//   1 184 918 591,7034, booked 963 348 448,54 / 221 570 143,16 at 23 % and
//   1 875 989 872,80 / 150 079 189,82 at 8 %, whose products pass 64 bits.
TEST_F(CorrectionRoadCase, AnAdvanceShareOnHalfAGroszIsBookedAsPrinted)
{
    struct Case
    {
        const char *net23;
        const char *net8;
        Int paid;
        Figure at23;
        Figure at8;
        QDate issued; // each in a month of its own, whose registers and files hold it alone
    };
    const Case cases[] = {
            {"701,96", "83942,64", 5678261, {43552, 10017}, {5208048, 416644},
             QDate(2017, 6, 5)},
            {"2345678901,23", "4567890123,45", 321098765432LL, {96334844854LL, 22157014316LL},
             {187598987280LL, 15007918982LL}, QDate(2017, 7, 5)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.net23);
        Doc doc = invoice(s_currencies[0], 0,
                          {state({typedLine("1", c.net23, "23"), typedLine("1", c.net8, "8")},
                                 10000, c.issued)});
        doc.kind = law::Kind::Advance;
        doc.paid = c.paid;
        const std::map<QString, Figure> share = settled(doc);
        EXPECT_EQ(share.at(QStringLiteral("23")).net, c.at23.net);
        EXPECT_EQ(share.at(QStringLiteral("23")).vat, c.at23.vat);
        EXPECT_EQ(share.at(QStringLiteral("8")).net, c.at8.net);
        EXPECT_EQ(share.at(QStringLiteral("8")).vat, c.at8.vat);
        ASSERT_TRUE(store(doc));
        check({doc});
    }
}

// An advance invoice and an RR invoice, each corrected once: "Popraw dokument"
// on either and "Zapisz" is refused with a box naming its correction, and its
// stored header stays as it was.
TEST_F(CorrectionRoadCase, ACorrectedAdvanceOrRrInvoiceIsNotRewritten)
{
    struct Shape
    {
        law::Kind kind;
        const char *table;
        const char *key;
    };
    for (const Shape &shape : {Shape{law::Kind::Advance, "FAKTURY_ZAL", "NR_F_ZAL"},
                               Shape{law::Kind::Rr, "ZAKUPOWE", "NR_FAKTURY"}}) {
        SCOPED_TRACE(kindName(shape.kind));
        Doc doc = invoice(s_currencies[0], 0,
                          {state({typedLine("2", "100", "8")}, 10000, QDate(2017, 6, 1)),
                           state({typedLine("1", "100", "8")}, 10000, QDate(2017, 6, 5))});
        doc.kind = shape.kind;
        doc.number = QStringLiteral("%1/2017").arg(QLatin1String(shape.table));
        doc.corrections = {QStringLiteral("K-%1/2017").arg(QLatin1String(shape.table))};
        if (shape.kind == law::Kind::Advance)
            doc.paid = 10000;
        ASSERT_TRUE(store(doc));
        const QString header = QStringLiteral("SELECT * FROM %1 WHERE %2 = ?")
                                       .arg(QLatin1String(shape.table), QLatin1String(shape.key));
        const QList<QVariantList> before = select(header, {doc.number});
        ASSERT_TRUE(shape.kind == law::Kind::Advance ? loader->loadAdvance(doc.number)
                                                     : loader->loadPurchase(doc.number, 0, 32));
        env.presenter().clear();
        EXPECT_FALSE(actions->output(ActionSave));
        EXPECT_EQ(toldTexts(), QStringList{IAmendingDocument::correctedDocumentText(
                                       doc.number, doc.corrections)});
        EXPECT_EQ(select(header, {doc.number}), before);
        actions->newDocument();
    }
}
