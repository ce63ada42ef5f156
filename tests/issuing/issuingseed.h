#pragma once

#include "../masterdata/vendorbuilder.h"

#include <documents/numeration.h>
#include <frame/commonprintsettings.h>
#include <masterdata/purchaser.h>
#include <masterdata/vendor.h>
#include <printing/tformreports.h>
#include <support/testenvironment.h>

// What the issuing tests share before the tab opens.

// Automatic PDFs go into the test folder; a preview only counts itself.
inline void setUpIssuingPrint(TestEnvironment &env, CommonPrintSettings &settings,
                              TFormReports &host, int &previews)
{
    settings.setAutoPdf(true);
    settings.setPdfFolder(env.root());
    host.setup(&settings, nullptr);
    host.setPreviewer(
        [&previews](const PreparedPages &, const QString &, const QString &) { ++previews; });
    setFormReports(&host);
    setCommonPrintSettings(&settings);
}

// The "standard" numbering (every counter at 1, "#N/#MM/#YYYY") and the default seller.
inline bool seedSchemeAndVendor()
{
    int counters[Numeration::CounterCount];
    for (int &counter : counters)
        counter = 1;
    Numeration scheme(QStringLiteral("standard"), QStringLiteral("#N/#MM/#YYYY"),
                      counters, false, false);
    if (!scheme.save())
        return false;
    VendorBuilder builder;
    Vendor *vendor = builder.build();
    const bool inserted = vendor->insert();
    vendor->release();
    return inserted;
}

// The purchaser of the issuing tests: ACME in Warszawa, documents mailed to
// faktury@acme.pl. The caller releases it.
inline Purchaser *newAcmePurchaser(const QString &ident = QStringLiteral("ACME"),
                                   const QString &company = QStringLiteral("ACME Sp. z o.o."))
{
    return new Purchaser(
        ident, QStringLiteral("123-456-32-18"),
        Address(QStringLiteral("Polna"), QStringLiteral("5"), QStringLiteral("12"),
                QStringLiteral("00-950"), QStringLiteral("Warszawa"), QStringLiteral("Polska"),
                QStringLiteral("PL")),
        IdentityCard(), QStringLiteral("Jan Kowalski"), company, QString(), QString(),
        QStringLiteral("biuro@acme.pl"), QString(), QString(), QString(), 0, QString(),
        QString(), QString(), QString(), QString(), QString(), QString(), QString(),
        QString(), QString(), QString(), QStringLiteral("faktury@acme.pl"), QString(),
        QString(), QString());
}

// ACME stored as the purchaser editor stores it.
inline bool storeAcmePurchaser()
{
    Purchaser *purchaser = newAcmePurchaser();
    const bool inserted = purchaser->insert();
    purchaser->release();
    return inserted;
}
