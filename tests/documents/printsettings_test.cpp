/*
 * Pins the defaults of the print settings, the rule that picks a column caption, and the accessor
 * through which one shared settings object is reached. Captions depend on a flag and a text
 * together: the flag decides whether the text is used at all. The shared object can be swapped for
 * another one and must be reset afterwards.
 */
#include <documents/printsettings.h>

#include <gtest/gtest.h>

TEST(PrintSettings, FreshObjectHasFlagsZeroAndSixOn)
{
    const printSettings settings;
    // The order of this array gives the field numbers in the failure text: 0 is gradient and 6 is
    // zaplacona, the two that start switched on.
    const bool flags[] = {
        settings.gradient, settings.extraKolumny, settings.nettoPrzedRabatem, settings.saldo,
        settings.drukujOryginal, settings.drukujOpisTowaru, settings.zaplacona, settings.swift,
        settings.miesiacDostawy, settings.wplacono, settings.naglowekPkwiu,
        settings.naglowekMiara, settings.terminPlatnosci, settings.podatekOdWartoscDodanej,
        settings.warunkiSerwisu, settings.editingStored,
    };
    for (int i = 0; i < int(std::size(flags)); ++i)
        EXPECT_EQ(flags[i], i == 0 || i == 6) << "field " << i;
    EXPECT_EQ(settings.getNaglowekPkwiu(), QStringLiteral("PKWiU"));
    EXPECT_EQ(settings.getNaglowekMiara(), QStringLiteral("Miara"));
}

TEST(PrintSettings, CustomCaptionsOnlyWhileTheirFlagIsOn)
{
    printSettings settings;
    settings.naglowekPkwiu = true;
    // With the flag on, an empty text is returned as it is and does not fall back to "PKWiU".
    settings.naglowekPkwiuText.clear();
    EXPECT_EQ(settings.getNaglowekPkwiu(), QString());
    settings.naglowekPkwiuText = QStringLiteral("Kod CN");
    // Switching the flag off hides the custom text without erasing it; it is back once the flag is
    // on again.
    settings.naglowekPkwiu = false;
    EXPECT_EQ(settings.getNaglowekPkwiu(), QStringLiteral("PKWiU"));
    settings.naglowekPkwiu = true;
    EXPECT_EQ(settings.getNaglowekPkwiu(), QStringLiteral("Kod CN"));
    settings.naglowekMiara = true;
    settings.naglowekMiaraText = QStringLiteral("J.m.");
    EXPECT_EQ(settings.getNaglowekMiara(), QStringLiteral("J.m."));
}

TEST(PrintSettings, AccessorServesOneObjectThatTestsCanReplaceAndReset)
{
    printSettings *own = getPrintSettings();
    EXPECT_EQ(getPrintSettings(), own);
    own->saldo = true;
    printSettings mine;
    setPrintSettings(&mine);
    EXPECT_EQ(getPrintSettings(), &mine);
    // Two effects are checked: the accessor returns to its own object, and that object gets its
    // defaults back, so saldo is false again. The reset must come before mine leaves scope, or the
    // accessor would be left pointing at a destroyed local.
    resetPrintSettings();
    EXPECT_EQ(getPrintSettings(), own);
    EXPECT_FALSE(own->saldo);
}
