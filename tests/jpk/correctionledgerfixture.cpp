/*
 * Stores corrected documents and their corrections in a test database, then deletes, reloads or
 * saves them again, and reads back what registers and audit files make of them. storeCases drives
 * the storing: for each case it saves the document, then its corrections in order, each built from
 * the state before it, and last performs the case's action. The deleting and saving helpers
 * compare full column dumps taken before and after. The reading helpers turn each view or file
 * into maps of whole grosze, so results compare without floating error. Saving again goes through
 * the issuing tab, so openTab must have run first.
 */
#include "correctionledgerfixture.h"

using namespace ledger;

// The document of a case, on the 2nd of January.
bool CorrectionLedgerTest::storeDocument(const Case &c, const QString &number)
{
    // The parts are declared first and the document last, so the document is destroyed before the
    // items and parts whose pointers it was given. The destructor of Parts then releases them.
    Parts parts(partyOf(c.kind), QDate(2017, 1, 2));
    documentItems items;
    switch (c.kind) {
    case Kind::Invoice:
    case Kind::Bill: {
        // State 0 is the document itself. An invoice is stored with kind 0 and a bill with kind 4.
        fill(items, c, 0, c.kind == Kind::Bill ? 4 : 0);
        // The total comes from the line that fill added, so this must follow fill. The whole gross
        // is left to pay.
        items.setRemaining(items.grossTotal(false));
        StoredInvoice document(number, &items, parts.seller, parts.buyer, parts.sign,
                               parts.header, nullptr, false);
        return document.save(false);
    }
    case Kind::Rr: {
        fill(items, c, 0, 32);
        items.setRemaining(items.grossTotal(false));
        StoredRrInvoice document(number, &items, parts.seller, parts.buyer, parts.header);
        return document.save(false);
    }
    case Kind::Advance:
    case Kind::Final: {
        fill(items, c, 0, 6);
        const bool final = c.kind == Kind::Final;
        // The stage and the two amounts go together: an advance invoice has its whole gross paid
        // and nothing remaining, a final one has nothing paid and its whole gross remaining. In
        // both, paid and remaining add up to the gross.
        items.types().advanceStage = final ? 2 : 0;
        items.setPaid(final ? 0 : items.grossTotal(false));
        items.setRemaining(final ? items.grossTotal(false) : 0);
        advanceDocumentItems holder(&items, 0);
        fakturaZal document(number, &holder, parts.seller, parts.buyer, parts.sign,
                            parts.header, nullptr, QString());
        return document.save(false);
    }
    }
    // Reached only by a value outside the enumeration, since every case above returns.
    return false;
}

// Correction `state` (1 to 3) of the document, made from the state before
// it: the previous correction's lines after, or the document's.
bool CorrectionLedgerTest::storeCorrection(const Case &c, const QString &document,
                                           const QString &number, int state)
{
    // Corrections are five days apart: state 1 falls on the 7th, state 2 on the 12th and state 3
    // on the 17th. All stay in January, the month that the readers below ask for, and each gets a
    // date of its own.
    Parts parts(partyOf(c.kind), QDate(2017, 1, 2 + 5 * state));
    documentItems after;
    documentItems before;
    // The target tells which sort of document is corrected: 3 for RR, 2 for advance and final
    // invoices, 1 for invoices and bills.
    const int target = c.kind == Kind::Rr ? 3
            : (c.kind == Kind::Advance || c.kind == Kind::Final) ? 2
                                                               : 1;
    // Corrections of advance and final invoices carry kind 0, although the documents themselves
    // were stored with 6. Only bills and RR invoices keep their own kind.
    const int kind = c.kind == Kind::Bill ? 4 : c.kind == Kind::Rr ? 32 : 0;
    // Both sides use the same fill as the stored document, so the "before" of state 1 equals the
    // document line for line. The state must be at least 1, because state - 1 indexes the tables
    // of nets and quotes.
    fill(after, c, state, kind);
    fill(before, c, state - 1, kind);
    for (documentItems *items : {&after, &before})
        items->types().correctionTarget = qint16(target);
    if (c.kind == Kind::Rr) {
        StoredRrCorrection correction(number, document, &after, &before, parts.header,
                                      parts.seller, parts.buyer, nullptr, parts.sign,
                                      QStringLiteral("Zmiana ceny"));
        return correction.save(false);
    }
    StoredCorrection correction(number, document, &after, &before, parts.header, parts.seller,
                                parts.buyer, nullptr, parts.sign, QStringLiteral("Zmiana ceny"));
    return correction.save(false);
}

// Deletes the correction as its register deletes a selected row, with the
// register's own refusals, after the user answered Yes to the question.
DocumentDeleteResult CorrectionLedgerTest::deleteFromRegister(const Case &c,
                                                              const QString &number)
{
    const bool rr = c.kind == Kind::Rr;
    DocumentDeleteRules rules;
    rules.table = rr ? QStringLiteral("FAKTURY_KORYG_RR") : QStringLiteral("FAKTURY_KORYG");
    rules.numberColumn = QStringLiteral("NR_F_KORYG");
    rules.itemsTable = rr ? QStringLiteral("WYST_POZYCJE_KORYG_RR")
                          : QStringLiteral("WYST_POZYCJE_KORYG");
    rules.itemsColumn = QStringLiteral("NR_F_KORYG");
    // The refusals are looked up by table name, so the table must be set before this line.
    rules.refusals = correctionDeleteRefusals(rules.table);
    // The two registers fix their counter differently: by a document kind for ordinary
    // corrections, by a counter family for RR ones.
    if (!rr)
        rules.fixedKinds = {254};
    else
        rules.fixedFamilies = {CounterFamily::RrCorrection};
    RegisterModel model(data.module()->mainDatabase());
    model.setColumns({{QStringLiteral("NR_F_KORYG"), QStringLiteral("Numer"), 80}});
    model.setUpdateRule({rules.table, QStringLiteral("NR_F_KORYG"), {}});
    // A table name can't be a bound value in SQL, so it is put into the text, while the number is
    // bound. The statement narrows the register to the one correction, which makes row 0 the row
    // to delete.
    model.setStatement(
            QStringLiteral("SELECT NR_F_KORYG FROM %1 WHERE NR_F_KORYG = ?").arg(rules.table),
            {number});
    // EXPECT is used instead of ASSERT because ASSERT returns without a value, which a function
    // with a result doesn't allow.
    EXPECT_TRUE(model.open()) << model.errorText().toStdString();
    GridSelection grid(&model);
    grid.select(0);
    // The answer must be queued before the delete starts, since the question is asked inside
    // deleteDocuments.
    env.presenter().queueAnswer(MessageAnswer::Yes);
    return deleteDocuments(grid, rules, "test");
}

// The delete of a correction a later one was made after: refused with a box
// naming the later one, and the correction stays as it was stored.
void CorrectionLedgerTest::refuseDelete(const Case &c, const QString &number,
                                        const QString &later)
{
    // Taken before the attempt, so the last check can show that the refusal left every column
    // alone.
    const QStringList before = storedCorrection(c, number);
    // Forgets messages of earlier steps, so the count of two below belongs to this delete only.
    env.presenter().clear();
    const DocumentDeleteResult result = deleteFromRegister(c, number);
    EXPECT_EQ(result.refused.join(QLatin1Char('|')).toStdString(), number.toStdString());
    EXPECT_TRUE(result.deleted.isEmpty());
    // The question, then the refusal.
    const QList<MessageRequest> &requests = env.presenter().requests();
    // Has to stop here on a wrong count, because last() must not be called on an empty list.
    ASSERT_EQ(requests.size(), 2);
    const QString told = requests.last().text;
    const QString expected =
            c.kind == Kind::Bill
            ? QStringLiteral("Brak możliwości usunięcia rachunku korygującego %1, ponieważ "
                             "wystawiony został po nim rachunek korygujący %2. Najpierw należy "
                             "usunąć %2.")
            : QStringLiteral("Brak możliwości usunięcia faktury korygującej %1, ponieważ "
                             "wystawiona została po niej faktura korygująca %2. Najpierw należy "
                             "usunąć %2.");
    // The two-argument form of arg fills all places in one pass, so both occurrences of %2 get the
    // later number, and a percent sign inside a number wouldn't be replaced again.
    EXPECT_EQ(told.toStdString(), expected.arg(number, later).toStdString());
    EXPECT_EQ(storedCorrection(c, number).join(QLatin1Char('|')).toStdString(),
              before.join(QLatin1Char('|')).toStdString());
}

// "Popraw dokument" on the stored correction and "Zapisz" without a change:
// every column of its header and its lines stays as it was stored.
void CorrectionLedgerTest::resave(const Case &c, const QString &number)
{
    // The tab, its actions and the correction workflow must exist already, opened for the edition
    // of the case's kind. The copy taken here is what the second save is measured against.
    const QStringList before = storedCorrection(c, number);
    env.presenter().clear();
    tab->setTabActive(false);
    const bool loaded = c.kind == Kind::Rr ? corrections->loadRrCorrection(number)
                                           : corrections->loadCorrection(number);
    // Made active again before the load is asserted, so a failed load doesn't leave the tab
    // inactive for the next case.
    tab->setTabActive(true);
    QStringList told;
    for (const MessageRequest &request : env.presenter().requests())
        told << request.text;
    ASSERT_TRUE(loaded) << told.join(QLatin1Char('|')).toStdString();
    // Guards against saving some other document: without it, an untouched correction would compare
    // equal and the test would pass for nothing.
    ASSERT_EQ(tab->header().number, number);
    const bool saved = actions->output(ActionSave);
    for (const MessageRequest &request : env.presenter().requests())
        told << request.text;
    EXPECT_TRUE(saved) << told.join(QLatin1Char('|')).toStdString();
    // Puts the tab back on a new document, so the next case doesn't start from this correction.
    actions->newDocument();
    const QStringList after = storedCorrection(c, number);
    // Lists of equal length are needed before at(i) is used on both. A line added or lost by the
    // save shows up here, as each line adds one entry per column.
    ASSERT_EQ(after.size(), before.size());
    for (int i = 0; i < before.size(); ++i)
        EXPECT_EQ(after.at(i).toStdString(), before.at(i).toStdString());
}

// Dumps the header row first and then the lines by LP, one "column=value" text per field. The
// fixed order lets two dumps be compared entry by entry.
QStringList CorrectionLedgerTest::storedCorrection(const Case &c, const QString &number)
{
    const bool rr = c.kind == Kind::Rr;
    const QString header = rr ? QStringLiteral("FAKTURY_KORYG_RR") : QStringLiteral("FAKTURY_KORYG");
    const QString lines = rr ? QStringLiteral("WYST_POZYCJE_KORYG_RR")
                             : QStringLiteral("WYST_POZYCJE_KORYG");
    QStringList rows;
    for (const QString &sql :
         {QStringLiteral("SELECT * FROM %1 WHERE NR_F_KORYG = ?").arg(header),
          QStringLiteral("SELECT * FROM %1 WHERE NR_F_KORYG = ? ORDER BY LP").arg(lines)}) {
        QSqlQuery q(data.module()->mainDatabase());
        EXPECT_TRUE(q.prepare(sql)) << q.lastError().text().toStdString();
        q.addBindValue(number);
        EXPECT_TRUE(q.exec()) << q.lastError().text().toStdString();
        // The driver reads the catalogue for each numeric column of a
        // description: take it once per statement.
        const QSqlRecord record = q.record();
        while (q.next()) {
            for (int i = 0; i < record.count(); ++i) {
                const QVariant value = q.value(i);
                // NULL and an empty text stay apart: the first gives NAME=<NULL>, the second
                // NAME=''. A save that turns one into the other is therefore noticed.
                rows << record.fieldName(i) + QLatin1Char('=')
                                + (value.isNull() ? QStringLiteral("<NULL>")
                                                  : QLatin1Char('\'') + value.toString()
                                                            + QLatin1Char('\''));
            }
        }
    }
    return rows;
}

// Stores every case: its document and its corrections, then does what the
// case says to its chain. Answers, per case, the document and the
// corrections that stay.
std::vector<std::vector<Entry>> CorrectionLedgerTest::storeCases(const std::vector<Case> &cases)
{
    std::vector<std::vector<Entry>> stored;
    for (size_t i = 0; i < cases.size(); ++i) {
        const Case &c = cases[i];
        // Names the case in every failure raised during this pass, including those inside the
        // helpers.
        SCOPED_TRACE(describe(c).toStdString());
        // The index keeps numbers apart between cases: case 3 has document D3/2017 and corrections
        // K1/3/2017, K2/3/2017 and so on.
        const QString number = QStringLiteral("D%1/2017").arg(i);
        std::vector<Entry> entries = {{number, number, QDate(2017, 1, 2)}};
        EXPECT_TRUE(storeDocument(c, number));
        for (int state = 1; state <= c.chain; ++state) {
            const QString correction = QStringLiteral("K%1/%2/2017").arg(state).arg(i);
            EXPECT_TRUE(storeCorrection(c, number, correction, state));
            // Entry 0 is the document, so the correction of state n is entry n. An RR correction
            // keeps its invoice's number as register key, and only its date tells the two rows
            // apart.
            entries.push_back({correction, c.kind == Kind::Rr ? number : correction,
                               QDate(2017, 1, 2 + 5 * state)});
        }
        switch (c.action) {
        case Action::None:
            break;
        case Action::MiddleDeleted:
            // For a chain of three the middle is state 2, so entry 2 is refused and entry 3 is
            // named as the later one. This needs a chain of at least two, or there is no entry
            // after the middle.
            refuseDelete(c, entries[size_t(middleOf(c))].number,
                         entries[size_t(middleOf(c)) + 1].number);
            break;
        case Action::MiddleResaved:
            resave(c, entries[size_t(middleOf(c))].number);
            break;
        case Action::LastDeleted:
            EXPECT_EQ(deleteFromRegister(c, entries.back().number).deleted,
                      QStringList{entries.back().number});
            // The deleted correction leaves the answer too, so callers expect only documents still
            // stored. The chain must hold a correction, otherwise the last entry would be the
            // document.
            entries.pop_back();
            break;
        }
        stored.push_back(entries);
    }
    return stored;
}

// Rows are keyed by trimmed number and date, such as D0/2017@2017-01-07, and rows that share a key
// are added together. A document split over several rows therefore comes out as one sum.
QMap<QString, ledger::Amounts>
CorrectionLedgerTest::rowsOf(const QString &sql, const QVariantList &values,
                             const std::function<Amounts(const QVariantMap &)> &amounts,
                             const char *numberColumn)
{
    QMap<QString, Amounts> rows;
    QSqlQuery q(data.module()->mainDatabase());
    EXPECT_TRUE(q.prepare(sql)) << q.lastError().text().toStdString();
    for (const QVariant &v : values)
        q.addBindValue(v);
    EXPECT_TRUE(q.exec()) << q.lastError().text().toStdString();
    // Described once: each description reads the catalogue per numeric column.
    const QSqlRecord record = q.record();
    // The tax book names its date column DATA_WYSTAWIENIA, the registers DATA_WYST. Picking the
    // name from the record lets one reader serve both.
    const QString dateColumn = record.contains(QStringLiteral("DATA_WYST"))
            ? QStringLiteral("DATA_WYST")
            : QStringLiteral("DATA_WYSTAWIENIA");
    while (q.next()) {
        QVariantMap row;
        for (int i = 0; i < record.count(); ++i)
            row.insert(record.fieldName(i), q.value(i));
        const QString k = key(row.value(QLatin1String(numberColumn)).toString(),
                              row.value(dateColumn).toDate());
        rows[k] += amounts(row);
    }
    return rows;
}

// Each column is rounded to grosze before it is added, so no floating error builds up. The gross
// is taken from its own column, not derived, which leaves it open to comparison with net plus VAT.
ledger::Amounts CorrectionLedgerTest::ofBuckets(const QVariantMap &row)
{
    Amounts a;
    for (const char *column : {"KWOTA_NETTO_STAWKA_23", "KWOTA_NETTO_STAWKA_8",
                               "KWOTA_NETTO_STAWKA_5", "KWOTA_NETTO_STAWKA_0",
                               "KWOTA_NETTO_ZWOLNIENIE", "KWOTA_NETTO_NIEDOTYCZY",
                               "KWOTA_NETTO_STAWKA_X"})
        a.net += cents(row.value(QLatin1String(column)).toDouble());
    // Only four columns here against seven above: the zero, exempt and not applicable nets have no
    // VAT column.
    for (const char *column : {"KWOTA_VAT_STAWKA_23", "KWOTA_VAT_STAWKA_8",
                               "KWOTA_VAT_STAWKA_5", "KWOTA_VAT_STAWKA_X"})
        a.vat += cents(row.value(QLatin1String(column)).toDouble());
    a.gross = cents(row.value(QStringLiteral("KWOTA_BRUTTO")).toDouble());
    return a;
}

ledger::Amounts CorrectionLedgerTest::ofTotals(const QVariantMap &row)
{
    return {cents(row.value(QStringLiteral("KWOTA_NETTO")).toDouble()),
            cents(row.value(QStringLiteral("KWOTA_VAT")).toDouble()),
            cents(row.value(QStringLiteral("KWOTA_BRUTTO")).toDouble())};
}

// A printout's rows (the VAT register of sales, kind 0, or of purchases, 1).
QMap<QString, ledger::Amounts> CorrectionLedgerTest::printedRegister(int kind)
{
    rejestr printout(kind, QDate(2017, 1, 1), QDate(2017, 1, 31), QStringLiteral("FIRMA"),
                     QString());
    return rowsOf(printout.statement(), printout.values(), &ofBuckets);
}

// The audit file's rows by document number: net and VAT of its K_ fields.
QMap<QString, ledger::Amounts> CorrectionLedgerTest::vatFileRows()
{
    JpkVat writer;
    const QString path = env.path(QStringLiteral("jpk_vat.xml"));
    // The VAT file is written in zlotys whatever currency the documents were issued in.
    EXPECT_TRUE(writeMonth(writer, path, QStringLiteral("PLN")));
    EXPECT_EQ(validate(path, QStringLiteral("Schemat_JPK_VAT(2)_v1-0.xsd")).toStdString(), "");
    QMap<QString, Amounts> rows;
    for (const JpkFileElement &e : readFile(path)) {
        const bool sale = e.name == QLatin1String("SprzedazWiersz");
        if (!sale && e.name != QLatin1String("ZakupWiersz"))
            continue;
        Amounts a;
        for (auto it = e.leaves.constBegin(); it != e.leaves.constEnd(); ++it) {
            if (!it.key().startsWith(QLatin1String("K_")))
                continue;
            // The listed fields hold tax and every other K_ field counts as net. In a sales row
            // K_19 goes to the net and K_20 to the VAT.
            const bool vat = sale ? QStringList{"K_16", "K_18", "K_20"}.contains(it.key())
                                  : QStringList{"K_44", "K_46"}.contains(it.key());
            (vat ? a.vat : a.net) += cents(it.value().toDouble());
        }
        // The gross is derived here from the two sums, unlike in the invoice file, where it is
        // read from a field.
        a.gross = a.net + a.vat;
        // The key is the bare number without a date, so an RR correction is found under its own
        // number here, not under its invoice's.
        rows[e.leaves.value(sale ? QStringLiteral("DowodSprzedazy")
                                 : QStringLiteral("DowodZakupu"))] += a;
    }
    return rows;
}

// The invoice file of one currency, by number: its net and VAT fields and
// its gross (P_15), in that currency.
QMap<QString, ledger::Amounts> CorrectionLedgerTest::invoiceFileRows(const QString &code)
{
    JpkFa writer;
    // The currency code in the name keeps the files of several currencies from overwriting each
    // other.
    const QString path = env.path(QStringLiteral("jpk_fa_%1.xml").arg(code));
    EXPECT_TRUE(writeMonth(writer, path, code));
    EXPECT_EQ(validate(path, QStringLiteral("Schemat_JPK_FA(1)_v1-0.xsd")).toStdString(), "");
    QMap<QString, Amounts> rows;
    for (const JpkFileElement &e : readFile(path)) {
        if (e.name != QLatin1String("Faktura"))
            continue;
        Amounts a;
        for (auto it = e.leaves.constBegin(); it != e.leaves.constEnd(); ++it) {
            if (it.key().startsWith(QLatin1String("P_13_")))
                a.net += cents(it.value().toDouble());
            else if (it.key().startsWith(QLatin1String("P_14_")))
                a.vat += cents(it.value().toDouble());
        }
        // P_15 is read as filed, so a gross that disagrees with the net and VAT fields stays
        // visible.
        a.gross = cents(e.leaves.value(QStringLiteral("P_15")).toDouble());
        rows[e.leaves.value(QStringLiteral("P_2A"))] += a;
    }
    return rows;
}

bool CorrectionLedgerTest::writeMonth(IJpkDocument &writer, const QString &path,
                                      const QString &code)
{
    // The steps depend on this order: header, subject, content, then the file. The first one that
    // fails ends the work, so nothing is saved after a failed content step.
    writer.generateHeader(QDate(2017, 1, 1), QDate(2017, 1, 31), QStringLiteral("1471"), code);
    Vendor seller;
    if (!seller.load(QStringLiteral("FIRMA"), true) || !writer.generateSubject(seller))
        return false;
    return writer.generateContent(QStringLiteral("FIRMA")) && writer.save(path);
}
