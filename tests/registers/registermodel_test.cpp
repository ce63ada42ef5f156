#include "registersfixture.h"

#include <database/opencursors.h>
#include <registers/registermodel.h>

#include <QFont>
#include <QSignalSpy>

namespace {

const QString invoicesByNumber = QStringLiteral(
        "SELECT DISTINCT FKT.NR_FAKTURY, FKT.* FROM FAKTURY FKT ORDER BY "
        "extract (year from data_wyst), extract (month from data_wyst), "
        "char_length(trim(FKT.NR_FAKTURY)), trim(FKT.NR_FAKTURY)");

QList<RegisterColumn> invoiceColumns()
{
    return {
        {QStringLiteral("NR_FAKTURY"), QStringLiteral("Numer faktury"), 85},
        {QStringLiteral("DATA_WYST"), QStringLiteral("Data wyst."), 70,
         RegisterColumn::Kind::Date},
        {QStringLiteral("BRUTTO"), QStringLiteral("Wartość brutto"), 80,
         RegisterColumn::Kind::Amount, true},
        {QString(), QString(), 20},
    };
}

class RegisterModelTest : public RegistersTest
{
protected:
    void TearDown() override
    {
        m_model.reset();
        RegistersTest::TearDown();
    }

    void SetUp() override
    {
        RegistersTest::SetUp();
        m_model = std::make_unique<RegisterModel>(database());
        m_model->setColumns(invoiceColumns());
        m_model->setUpdateRule({QStringLiteral("FAKTURY"), QStringLiteral("NR_FAKTURY"),
                                {QStringLiteral("ZAPLACONA"), QStringLiteral("NOTATKA")}});
    }

    QString text(int row, int column)
    {
        return m_model->data(m_model->index(row, column)).toString();
    }

    std::unique_ptr<RegisterModel> m_model;
};

} // namespace

TEST_F(RegisterModelTest, OpeningCountsRowsAndReadsOnlyWhatIsShown)
{
    addManyInvoices(1000);
    m_model->setStatement(invoicesByNumber);
    m_model->setMaxCachedBlocks(1);
    ASSERT_TRUE(m_model->open()) << m_model->errorText().toStdString();

    EXPECT_EQ(m_model->rowCount(), 1000);
    // The rows of the last screen are read with the open, and nothing else.
    EXPECT_EQ(m_model->cachedRowCount(), m_model->firstScreenRows());
    const QString last = text(999, 0);
    EXPECT_EQ(m_model->cachedRowCount(), m_model->firstScreenRows());
    EXPECT_EQ(last, m_model->value(999, QStringLiteral("NR_FAKTURY")).toString());

    // While suspended (a dragged scroll bar) rows not held are not read.
    m_model->setReadingSuspended(true);
    EXPECT_TRUE(text(500, 0).isEmpty());
    EXPECT_EQ(text(999, 0), last);
    EXPECT_TRUE(text(899, 0).isEmpty());
    m_model->setReadingSuspended(false);

    // A row just above them, in the block of the first of them, reads that block whole.
    EXPECT_EQ(text(899, 0), column(invoicesByNumber).at(899));
    EXPECT_EQ(m_model->cachedRowCount(), 1000 - 3 * RegisterModel::blockSize());
    EXPECT_EQ(text(999, 0), last);

    // Reading down from the top gives every row once, in the statement's order.
    QStringList all;
    for (int row = 0; row < m_model->rowCount(); ++row)
        all.append(text(row, 0));
    QStringList expected = column(invoicesByNumber);
    EXPECT_EQ(all, expected);
    EXPECT_EQ(all.size(), 1000);
    EXPECT_EQ(last, expected.last());
    // Blocks read long ago are dropped.
    EXPECT_LE(m_model->cachedRowCount(), 2 * RegisterModel::blockSize());
    EXPECT_EQ(text(0, 0), expected.first());
}

// A search counts its rows by reading them in one pass: every row is counted
// whether the result ends on a block's edge or not, the blocks past the limit go as
// the read goes on, and a row let go is read again when it is shown.
TEST_F(RegisterModelTest, ARegisterCountedByReadingCountsEveryRowAndReadsAgainWhatItLetGo)
{
    for (const int rows : {0, 2 * RegisterModel::blockSize(), 1000}) {
        run(QStringLiteral("DELETE FROM FAKTURY"));
        addManyInvoices(rows);
        const QStringList all = column(invoicesByNumber);
        ASSERT_EQ(all.size(), rows);
        m_model->setStatement(invoicesByNumber);
        m_model->setCountedByReading(true);
        m_model->setMaxCachedBlocks(1);
        ASSERT_TRUE(m_model->open()) << m_model->errorText().toStdString();
        EXPECT_EQ(m_model->rowCount(), rows);
        EXPECT_LE(m_model->cachedRowCount(), 2 * RegisterModel::blockSize()) << rows;
        for (const int row : {rows - 1, 0, rows / 2, rows - 1}) {
            if (row < 0 || row >= rows)
                continue;
            EXPECT_EQ(text(row, 0), all.at(row)) << rows << " " << row;
        }
    }
}

TEST_F(RegisterModelTest, CellsShowDatesAmountsAndTheNoteIcon)
{
    addInvoice(QStringLiteral("1/01/2017"), QDate(2017, 1, 5));
    run(QStringLiteral("UPDATE FAKTURY SET BRUTTO = 1234.5, NOTATKA = 'zadzwonić'"));
    addInvoice(QStringLiteral("2/01/2017"), QDate(2017, 1, 6));
    m_model->setNoteIcon(QIcon());
    m_model->setStatement(invoicesByNumber);
    ASSERT_TRUE(m_model->open());

    EXPECT_EQ(text(0, 1), QStringLiteral("2017-01-05"));
    EXPECT_EQ(text(0, 2), QStringLiteral("1234,50"));
    EXPECT_EQ(text(1, 2), QStringLiteral("123,00"));
    EXPECT_EQ(m_model->data(m_model->index(0, 3), Qt::ToolTipRole).toString(),
              QStringLiteral("zadzwonić"));
    EXPECT_FALSE(m_model->data(m_model->index(1, 3), Qt::ToolTipRole).isValid());
    EXPECT_EQ(m_model->headerData(2, Qt::Horizontal).toString(), QStringLiteral("Wartość brutto"));
    EXPECT_EQ(m_model->headerData(2, Qt::Horizontal, Qt::TextAlignmentRole).toInt() & Qt::AlignRight,
              int(Qt::AlignRight));
}

TEST_F(RegisterModelTest, BoundValuesAndAFailingStatement)
{
    addInvoice(QStringLiteral("O'1/01/2017"), QDate(2017, 1, 5));
    addInvoice(QStringLiteral("2/01/2017"), QDate(2017, 1, 6));
    m_model->setStatement(QStringLiteral("SELECT * FROM FAKTURY WHERE NR_FAKTURY LIKE ?;"),
                          {QStringLiteral("%'%")});
    ASSERT_TRUE(m_model->open());
    EXPECT_EQ(m_model->rowCount(), 1);
    EXPECT_EQ(text(0, 0), QStringLiteral("O'1/01/2017"));

    m_model->setStatement(QStringLiteral("SELECT * FROM NO_SUCH_TABLE"));
    EXPECT_FALSE(m_model->open());
    EXPECT_FALSE(m_model->isOpen());
    EXPECT_EQ(m_model->rowCount(), 0);
    EXPECT_FALSE(m_model->errorText().isEmpty());
}

TEST_F(RegisterModelTest, LocateRefreshAndTheCurrentRow)
{
    addManyInvoices(700);
    m_model->setStatement(invoicesByNumber);
    ASSERT_TRUE(m_model->open());
    QSignalSpy moved(m_model.get(), &RegisterModel::currentRowChanged);

    const QStringList numbers = column(invoicesByNumber);
    const int row = m_model->locate(QStringLiteral("NR_FAKTURY"), numbers.at(650), 10);
    EXPECT_EQ(row, 650);
    EXPECT_EQ(m_model->locate(QStringLiteral("NR_FAKTURY"), QStringLiteral("none"), 650), -1);

    m_model->setCurrentRow(row);
    m_model->setCurrentRow(row);
    EXPECT_EQ(moved.count(), 2); // announced again when already current

    run(QStringLiteral("DELETE FROM FAKTURY WHERE NR_FAKTURY <> ?"), {numbers.at(0)});
    ASSERT_TRUE(m_model->refresh());
    EXPECT_EQ(m_model->rowCount(), 1);
    EXPECT_EQ(m_model->currentRow(), 0); // the last row when the list became shorter
}

TEST_F(RegisterModelTest, WritesRunInOneTransactionThroughTheUpdateRule)
{
    addInvoice(QStringLiteral("1/01/2017"), QDate(2017, 1, 5), 1);
    addInvoice(QStringLiteral("2/01/2017"), QDate(2017, 1, 6), 0);
    m_model->setStatement(invoicesByNumber);
    ASSERT_TRUE(m_model->open());

    EXPECT_TRUE(m_model->setValue(1, QStringLiteral("zaplacona"), 1));
    EXPECT_EQ(column(QStringLiteral("SELECT ZAPLACONA FROM FAKTURY ORDER BY NR_FAKTURY")),
              QStringList({QStringLiteral("1"), QStringLiteral("1")}));
    // Only the rule's columns are written.
    EXPECT_FALSE(m_model->setValue(0, QStringLiteral("BRUTTO"), 1));
    EXPECT_FALSE(m_model->setValue(0, QStringLiteral("ZAPLACONA = 0, BRUTTO"), 1));
    EXPECT_EQ(column(QStringLiteral("SELECT BRUTTO FROM FAKTURY ORDER BY NR_FAKTURY")),
              QStringList({QStringLiteral("123"), QStringLiteral("123")}));
}

TEST_F(RegisterModelTest, SortedTitleIsBold)
{
    m_model->setSortedColumn(1);
    EXPECT_TRUE(m_model->headerData(1, Qt::Horizontal, Qt::FontRole).value<QFont>().bold());
    EXPECT_FALSE(m_model->headerData(0, Qt::Horizontal, Qt::FontRole).value<QFont>().bold());
    EXPECT_EQ(m_model->columnOfCaption(QStringLiteral("Data wyst.")), 1);
    EXPECT_EQ(m_model->columnOfCaption(QStringLiteral("data wyst.")), -1);
    EXPECT_EQ(m_model->columnOfCaption(QString()), 3);
}

// The number a counting statement answers, or -1 when it fails.
static int count(const QSqlDatabase &database, const QString &sql)
{
    QSqlQuery query(database);
    return query.exec(sql) && query.next() ? query.value(0).toInt() : -1;
}

// The other connections to the test's database file.
static int otherAttachments(const QSqlDatabase &database)
{
    return count(database, QStringLiteral("SELECT COUNT(*) FROM MON$ATTACHMENTS WHERE "
                                          "MON$ATTACHMENT_ID <> CURRENT_CONNECTION AND "
                                          "MON$SYSTEM_FLAG = 0"));
}

// How many transactions the test's own connection has open, besides the one
// that asks.
static int openTransactions(const QSqlDatabase &database)
{
    const int open = count(database, QStringLiteral("SELECT COUNT(*) FROM MON$TRANSACTIONS "
                                                    "WHERE MON$ATTACHMENT_ID = "
                                                    "CURRENT_CONNECTION"));
    return open < 0 ? -1 : open - 1;
}

TEST_F(RegisterModelTest, OpeningReadsTheFirstScreenWholeAndLeavesNoCursorOpen)
{
    addManyInvoices(1060);
    const QStringList expected = column(invoicesByNumber);
    const int baseline = openTransactions(database());
    ASSERT_GE(baseline, 0);
    // The count given apart, as the document registers give it: the rows of
    // the first screen alone describe the columns.
    m_model->setStatement(invoicesByNumber, {}, QStringLiteral("SELECT COUNT(*) FROM FAKTURY"));
    struct Case
    {
        RegisterModel::FirstScreen screen;
        int firstHeld;
        int held;
    };
    // At the end: the last 100 rows (960 to 1059, in two blocks); at the top:
    // the first block.
    const Case cases[] = {{RegisterModel::FirstScreen::End, 960, 100},
                          {RegisterModel::FirstScreen::Top, 0, RegisterModel::blockSize()}};
    for (const Case &c : cases) {
        ASSERT_TRUE(m_model->open(c.screen)) << m_model->errorText().toStdString();
        EXPECT_EQ(m_model->rowCount(), 1060);
        EXPECT_EQ(m_model->cachedRowCount(), c.held);
        EXPECT_EQ(openTransactions(database()), baseline);
        for (int row = c.firstHeld; row < c.firstHeld + c.held; ++row)
            ASSERT_EQ(text(row, 0), expected.at(row)) << row;
        EXPECT_EQ(m_model->cachedRowCount(), c.held);
    }

    // A row above the first screen starts a cursor, which stays open for the
    // rows below it until its connection is about to close; the rows held
    // stay and later rows are read by a new cursor.
    ASSERT_TRUE(m_model->open());
    EXPECT_EQ(text(300, 0), expected.at(300));
    EXPECT_EQ(openTransactions(database()), baseline + 1);
    OpenCursors::release(database().connectionName());
    EXPECT_EQ(openTransactions(database()), baseline);
    EXPECT_EQ(text(300, 0), expected.at(300));
    EXPECT_EQ(text(600, 0), expected.at(600));
    EXPECT_EQ(text(1059, 0), expected.at(1059));
    // Another connection's release leaves the cursor alone.
    OpenCursors::release(QStringLiteral("another"));
    EXPECT_EQ(openTransactions(database()), baseline + 1);
    // The data module's reconnect ends it before closing the connection, so
    // the connection closed lets the file go; the register reads on through
    // the connection opened again.
    const int attachments = otherAttachments(database());
    ASSERT_GE(attachments, 0);
    ASSERT_TRUE(module()->reconnect());
    EXPECT_EQ(otherAttachments(database()), attachments);
    EXPECT_EQ(text(700, 0), expected.at(700));
    EXPECT_EQ(text(50, 0), expected.at(50));
}

TEST_F(RegisterModelTest, AnEmptyOrFailingFirstScreen)
{
    for (const QString &count : {QString(), QStringLiteral("SELECT COUNT(*) FROM FAKTURY")}) {
        m_model->setStatement(invoicesByNumber, {}, count);
        ASSERT_TRUE(m_model->open());
        EXPECT_EQ(m_model->rowCount(), 0);
        EXPECT_TRUE(m_model->value(0, QStringLiteral("NR_FAKTURY")).isNull());
        EXPECT_EQ(m_model->fieldIndex(QStringLiteral("NR_FAKTURY")), 0);
    }
    addInvoice(QStringLiteral("1/01/2017"), QDate(2017, 1, 5));
    ASSERT_TRUE(m_model->refresh());
    EXPECT_EQ(text(0, 0), QStringLiteral("1/01/2017"));

    // A count that runs beside a statement that does not, with and without
    // rows to read.
    m_model->setStatement(QStringLiteral("SELECT * FROM NO_SUCH_TABLE"), {},
                          QStringLiteral("SELECT COUNT(*) FROM FAKTURY"));
    EXPECT_FALSE(m_model->open());
    EXPECT_FALSE(m_model->isOpen());
    EXPECT_EQ(m_model->rowCount(), 0);
    EXPECT_EQ(m_model->cachedRowCount(), 0);
    EXPECT_FALSE(m_model->errorText().isEmpty());
    m_model->setStatement(QStringLiteral("SELECT * FROM NO_SUCH_TABLE"), {},
                          QStringLiteral("SELECT COUNT(*) FROM FAKTURY WHERE 1 = 0"));
    EXPECT_FALSE(m_model->open());
    EXPECT_EQ(m_model->rowCount(), 0);
}
