/*
 * Checks that the class table and the document factory agree with what the editions offer. The
 * first test reads the table by itself: no class twice, none without a creator, no gap in the enum
 * range. The second starts from the other end, taking each edition's kind names, turning them into
 * kind numbers with issuedKinds, and asking the shared factory for a class under many flag
 * combinations. A kind added to an edition without a matching row therefore fails here.
 */
#include <documents/documenttypes.h>
#include <documents/kindtables.h>
#include <frame/configuration.h>
#include <issuing/controller/editionsetup.h>
#include <issuing/controller/kindlayout.h>
#include <issuing/kinds/documentclasstable.h>

#include <QDateTime>
#include <QSet>

#include <gtest/gtest.h>

#include <memory>

namespace {

struct ConfigurationDeleter
{
    // IConfiguration objects are given back through release(), so the unique_ptr needs this
    // deleter in place of plain delete.
    void operator()(IConfiguration *configuration) const { configuration->release(); }
};

// The kinds a kind name of the combo can issue: the RR names switch to the
// current RR kinds by the issue date unless invoices of the old kinds exist.
QList<int> issuedKinds(const QString &name)
{
    // The unswitched kind stays in the list even when every switch result differs from it. Two
    // dates times two values of oldExists make four calls, so a name yields between one and five
    // distinct kinds.
    const int kind = documentKindOf(name);
    QList<int> kinds{kind};
    for (const QDate date : {QDate(2013, 12, 31), QDate(2026, 12, 14)}) {
        for (bool oldExists : {false, true}) {
            const int switched =
                switchToNewRrKind(kind, QDateTime(date, QTime(0, 0)), oldExists, false).kind;
            if (!kinds.contains(switched))
                kinds << switched;
        }
    }
    return kinds;
}

} // namespace

TEST(DocumentClassTable, NamesEveryClassOnceWithACreator)
{
    QSet<int> named;
    for (const DocumentClassEntry &entry : documentClassTable()) {
        EXPECT_NE(entry.documentClass, DocumentClass::None);
        EXPECT_TRUE(bool(entry.create)) << documentClassName(entry.documentClass).toStdString();
        EXPECT_FALSE(named.contains(int(entry.documentClass)))
            << "twice: " << documentClassName(entry.documentClass).toStdString();
        named.insert(int(entry.documentClass));
    }
    // Walks the enum by number, so it relies on Faktura and FakturaRRKoryg being the first and
    // last classes. A class placed outside that range would not be missed here if it had no row.
    for (int value = int(DocumentClass::Faktura); value <= int(DocumentClass::FakturaRRKoryg);
         ++value)
        EXPECT_TRUE(named.contains(value))
            << "no row: " << documentClassName(DocumentClass(value)).toStdString();
}

// Every kind that an edition's kind combo offers, with and without the
// pro-forma flag, for every action and (foreign invoices) every country,
// reaches a class of the table; a correction the factory allows does too.
TEST(DocumentClassTable, EveryKindOfEveryEditionHasItsClass)
{
    for (int edition = 0; edition <= 5; ++edition) {
        std::unique_ptr<IConfiguration, ConfigurationDeleter> configuration(
            newConfiguration(edition, QStringLiteral("2017.00"),
                             QStringLiteral("/opt/kortum/kortum")));
        // A fatal check, because the next line dereferences the pointer.
        ASSERT_NE(configuration, nullptr) << edition;
        const QStringList kinds = editionKinds(configuration->editionType());
        ASSERT_FALSE(kinds.isEmpty()) << edition;
        for (const QString &name : kinds) {
            for (int kind : issuedKinds(name)) {
                const QString where = QStringLiteral("edition %1, \"%2\" (kind %3)")
                                              .arg(edition).arg(name).arg(kind);
                // Only kind 31 is tried with several countries; for other kinds the country stays
                // 0, which keeps the loops short.
                for (int country : kind == 31 ? QList<int>{0, 1, 2} : QList<int>{0}) {
                    for (bool proForma : {false, true}) {
                        // Counts through the actions by number, so an action is covered only if
                        // its value lies between ActionPreview and ActionSave.
                        for (int action = ActionPreview; action <= ActionSave; ++action) {
                            documentTypes types(kind);
                            types.foreignCountry = qint16(country);
                            types.proForma = proForma;
                            const DocumentClass chosen =
                                    DocumentFactory::chooseClass(types, action);
                            EXPECT_NE(chosen, DocumentClass::None) << where.toStdString();
                            EXPECT_TRUE(documentFactory().hasCreator(chosen))
                                << where.toStdString() << " has no class "
                                << documentClassName(chosen).toStdString();
                        }
                    }
                }
                // Corrections are tried for saving only. None is an accepted answer, meaning the
                // kind cannot be corrected that way, but any other class must have a creator.
                for (int target : {1, 2, 3}) {
                    documentTypes types(kind);
                    types.correctionTarget = qint16(target);
                    const DocumentClass chosen = DocumentFactory::chooseClass(types, ActionSave);
                    if (chosen != DocumentClass::None) {
                        EXPECT_TRUE(documentFactory().hasCreator(chosen))
                            << where.toStdString() << " correction "
                            << documentClassName(chosen).toStdString();
                    }
                }
            }
        }
    }
}
