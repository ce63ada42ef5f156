#pragma once

#include <QString>
#include <QStringList>

// The views the JPK_FA writer reads: one row per issued invoice of the
// sales register with its procedure, kind and correction or advance data
// (V_JPK_FA), and one row per invoice line (V_JPK_FA_POSITIONS).
namespace JpkViews {
// The amounts of each sales document in its own currency (V_JPK_FA_KWOTY).
QString amounts();
// The fields of the file per document of each kind of lines
// (V_JPK_FA_STAWKI_…), by name, in the order they are made.
const QStringList &fieldViews();
QString fields(const QString &name);
QString invoices();
QString positions();
} // namespace JpkViews
