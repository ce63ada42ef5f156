#pragma once

#include <jpk/jpkdocument.h>
#include <masterdata/vendor.h>

#include <QDate>
#include <QFile>
#include <QString>

#include <gtest/gtest.h>

// The audit file of January 2017 of FIRMA's documents, written by the writer
// to path as the generator writes it; its text, or empty when any step failed.
inline QString januaryFile(JpkDocument &writer, const QString &path)
{
    writer.generateHeader(QDate(2017, 1, 1), QDate(2017, 1, 31), QStringLiteral("1471"),
                          QStringLiteral("PLN"));
    Vendor seller;
    const bool written = seller.load(QStringLiteral("FIRMA"), true)
                         && writer.generateSubject(seller)
                         && writer.generateContent(QStringLiteral("FIRMA")) && writer.save(path);
    EXPECT_TRUE(written) << path.toStdString();
    QFile file(path);
    return written && file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll())
                                                     : QString();
}
