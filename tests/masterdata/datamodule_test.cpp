/*
 * Saves and loads records without passing a context, so they work on the data module's connection,
 * and checks that the purchasers' register list keeps up. The list has to be open before the first
 * save, as its row count and current row are what the test observes.
 */
#include "../support/testenvironment.h"

#include <database/listquery.h>
#include <scaffolding/temporarydatamodule.h>
#include <masterdata/purchaser.h>
#include <masterdata/towar.h>

#include <gtest/gtest.h>

// The records on the data module's own connection and register lists.
TEST(MasterDataOnTheDataModule, aSaveReopensAndPositionsTheRegisterList)
{
    // Declared before the data module, so it is destroyed after it.
    TestEnvironment environment;
    TemporaryDataModule data;
    ASSERT_TRUE(data.isValid()) << data.error().toStdString();
    ListQuery *list = data.module()->L_Kontrahenci();
    ASSERT_TRUE(list->isOpen() || list->open()) << list->errorText().toStdString();

    for (const char *ident : {"Alfa", "Beta", "Gamma"}) {
        Purchaser purchaser(QString::fromLatin1(ident), QString(), Address(), IdentityCard(),
                            QString(), QString(), QString(), QString(), QString(), QString(),
                            QString(), QString(), 0, QString(), QString(), QString(), QString(),
                            QString(), QString(), QString(), QString(), QString(), QString(),
                            QString(), QString(), QString(), QString(), QString());
        // After a save the list must stand on the saved record without the test reopening it.
        ASSERT_TRUE(purchaser.save(2, Purchaser()));
        EXPECT_EQ(list->value(list->currentRow(), QStringLiteral("IDENT")).toString(),
                  QString::fromLatin1(ident));
    }
    EXPECT_EQ(list->rowCount(), 3);
    // "al" finds "Alfa" by its beginning, ignoring case.
    EXPECT_TRUE(Purchaser::L_locate(QStringLiteral("al"), true, false));
    EXPECT_EQ(list->currentRow(), 0);
    // With the flags swapped the same text is not found, and this shows the one message box of the
    // test.
    EXPECT_FALSE(Purchaser::L_locate(QStringLiteral("al"), false, true));
    EXPECT_EQ(environment.presenter().count(), 1);

    Purchaser loaded;
    EXPECT_TRUE(loaded.load(QStringLiteral("Gamma"), false));
    towar goods;
    EXPECT_FALSE(goods.load(QStringLiteral("nic"), false));
}
