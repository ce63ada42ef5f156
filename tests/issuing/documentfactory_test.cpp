/*
 * Pins down how the factory picks a document class and what it hands to the creator. A table of
 * cases runs chooseClass on its own, without building anything. The later tests register creators
 * on local factories and build a RecordedDocument, which keeps the parts it was given so they can
 * be compared with the parts passed in.
 */
#include <documents/documenttypes.h>
#include <issuing/kinds/documentfactory.h>

#include <gtest/gtest.h>

namespace {

struct ClassCase
{
    // Becomes the test's name suffix through the lambda at the end of the instantiation, so it
    // must be unique and hold only letters and digits.
    const char *name;
    int kind;
    int correctionTarget;
    bool proForma;
    int country;
    int action;
    DocumentClass expected;
};

class ChooseClass : public ::testing::TestWithParam<ClassCase>
{
};

// Carries over every input of the case except the action, which chooseClass takes separately.
// Target and country are narrowed to qint16, so case values must fit in 16 bits.
documentTypes typesOf(const ClassCase &c)
{
    documentTypes types(c.kind);
    types.correctionTarget = qint16(c.correctionTarget);
    types.proForma = c.proForma;
    types.foreignCountry = qint16(c.country);
    return types;
}

// A document that records what it was built from.
class RecordedDocument : public IMainDocument
{
public:
    // The number is read from the member, not from the argument, which has already been moved from
    // by the time the body runs.
    explicit RecordedDocument(DocumentParts given) : parts(std::move(given))
    {
        setNumber(parts.number);
    }
    // Saving and printing do nothing and report success; they are here only so that the class can
    // be instantiated.
    bool save(bool) override { return true; }
    std::pair<bool, QString> print(int) override { return {true, QString()}; }

    DocumentParts parts;
};

} // namespace

TEST_P(ChooseClass, ByKindCorrectionProFormaAndAction)
{
    const ClassCase &c = GetParam();
    // Comparing names instead of enum values makes a failure readable, but two classes sharing one
    // name would pass as equal.
    EXPECT_EQ(documentClassName(DocumentFactory::chooseClass(typesOf(c), c.action)),
              documentClassName(c.expected));
}

// The rows show how the inputs interact. For kind 0 with the pro-forma flag, action 4 gives
// FakturaProForma but action 1 gives Faktura, so the action matters. Kind 7 with the same flag
// stays Paragon for actions 4 and 0. A correction target can change the class, as with kind 4
// going from Rachunek to RachunekKoryg, or leave no class at all, as with kind 12. Kind 31 also
// depends on the country: 1 gives Rechnung, while 7 gives None.
INSTANTIATE_TEST_SUITE_P(
    Table, ChooseClass,
    ::testing::Values(
        ClassCase{"InvoiceSave", 0, 0, false, 0, 4, DocumentClass::Faktura},
        ClassCase{"InvoiceProFormaSave", 0, 0, true, 0, 4, DocumentClass::FakturaProForma},
        ClassCase{"InvoiceProFormaPrint", 0, 0, true, 0, 1, DocumentClass::Faktura},
        ClassCase{"SimplifiedCorrection", 14, 1, false, 0, 4, DocumentClass::FakturaKoryg},
        ClassCase{"Bill", 4, 0, false, 0, 4, DocumentClass::Rachunek},
        ClassCase{"BillPdf", 4, 0, false, 0, 2, DocumentClass::Rachunek},
        ClassCase{"BillProFormaSave", 4, 0, true, 0, 4, DocumentClass::FakturaProForma},
        ClassCase{"BillCorrection", 4, 1, false, 0, 4, DocumentClass::RachunekKoryg},
        ClassCase{"ReceiptProFormaSave", 7, 0, true, 0, 4, DocumentClass::Paragon},
        ClassCase{"ReceiptProFormaPreview", 7, 0, true, 0, 0, DocumentClass::Paragon},
        ClassCase{"ReceiptCorrection", 7, 1, false, 0, 4, DocumentClass::FakturaKoryg},
        ClassCase{"AdvanceCorrection", 6, 2, false, 0, 4, DocumentClass::FakturaKoryg},
        ClassCase{"LegacyRr", 9, 0, false, 0, 1, DocumentClass::FakturaRLegacy},
        ClassCase{"EuCorrection", 8, 1, false, 0, 4, DocumentClass::FakturaUnijnaKoryg},
        ClassCase{"PurchaseCorrection", 11, 3, false, 0, 4, DocumentClass::None},
        ClassCase{"ExportCorrection", 12, 1, false, 0, 4, DocumentClass::None},
        ClassCase{"ExportProForma", 12, 0, true, 0, 4, DocumentClass::FakturaProForma},
        ClassCase{"Order", 13, 0, false, 0, 4, DocumentClass::Zlecenie},
        ClassCase{"OrderCorrection", 13, 1, false, 0, 4, DocumentClass::None},
        ClassCase{"GoodsIssueCorrection", 16, 1, false, 0, 4, DocumentClass::None},
        ClassCase{"GermanProFormaSave", 31, 0, true, 1, 4, DocumentClass::Rechnung},
        ClassCase{"GermanCorrection", 31, 1, false, 1, 4, DocumentClass::None},
        ClassCase{"ForeignUnknownCountry", 31, 0, false, 7, 4, DocumentClass::None},
        ClassCase{"Rr", 32, 0, false, 0, 4, DocumentClass::FakturaRR},
        ClassCase{"RrCorrection", 33, 3, false, 0, 4, DocumentClass::FakturaRRKoryg},
        ClassCase{"KindWithoutClass", 15, 0, false, 0, 4, DocumentClass::None},
        ClassCase{"AccountingNote", 17, 0, true, 0, 4, DocumentClass::None}),
    [](const ::testing::TestParamInfo<ClassCase> &info) { return info.param.name; });

TEST(DocumentFactory, BuildsOnlyRegisteredClassesWithTrimmedNumber)
{
    // A fresh local factory starts without creators, so the first create must return null even
    // though kind 4 has a class.
    DocumentFactory factory;
    documentTypes bill(4);
    DocumentParts parts;
    parts.number = QStringLiteral("  1/01/2017 ");
    EXPECT_EQ(factory.create(bill, ActionSave, parts), nullptr);

    factory.registerCreator(DocumentClass::Rachunek,
                            [](const documentTypes &, const DocumentParts &given) {
                                return std::make_unique<RecordedDocument>(given);
                            });
    // The creator was registered per class, not per action, so the PDF action reaches it as well:
    // kind 4 maps to Rachunek either way.
    std::unique_ptr<IMainDocument> document = factory.create(bill, ActionPdf, parts);
    ASSERT_NE(document, nullptr);
    // RecordedDocument passes its number on unchanged, so the spaces around "1/01/2017" must be
    // removed by the factory or by the base class.
    EXPECT_EQ(document->number(), QStringLiteral("1/01/2017"));
    // Kind 13 maps to Zlecenie, which has no creator in this factory; registering one class must
    // not make another available.
    EXPECT_EQ(factory.create(documentTypes(13), ActionSave, parts), nullptr);
}

TEST(DocumentFactory, OnlyExportProFormaCarriesWeightAndTerms)
{
    DocumentFactory factory;
    factory.registerCreator(DocumentClass::FakturaProForma,
                            [](const documentTypes &, const DocumentParts &given) {
                                return std::make_unique<RecordedDocument>(given);
                            });
    DocumentParts parts;
    parts.parcelWeight = QStringLiteral("12 kg");
    parts.deliveryTerms = QStringLiteral("EXW");
    // Both kinds become FakturaProForma when saved with the flag set, so the same creator serves
    // them and any difference in the parts comes from the factory. Kind 12 must keep "12 kg" and
    // "EXW"; kind 4 must receive both fields empty, although the caller filled them in.
    for (int kind : {12, 4}) {
        documentTypes types(kind);
        types.proForma = true;
        auto document = factory.create(types, ActionSave, parts);
        ASSERT_NE(document, nullptr);
        // The cast is valid because the only creator registered here builds a RecordedDocument.
        // The reference points into the document, so it must not outlive it.
        const auto &given = static_cast<RecordedDocument &>(*document).parts;
        EXPECT_EQ(given.parcelWeight, kind == 12 ? QStringLiteral("12 kg") : QString()) << kind;
        EXPECT_EQ(given.deliveryTerms, kind == 12 ? QStringLiteral("EXW") : QString()) << kind;
    }
}
