#pragma once

#include <QString>

// The views the JPK_FA writer reads: one row per issued invoice of the
// sales register with its procedure, kind and correction or advance data
// (V_JPK_FA), and one row per invoice line (V_JPK_FA_POSITIONS).
namespace JpkViews {
// The amounts of each sales document in its own currency (V_JPK_FA_KWOTY).
QString amounts();
QString invoices();
QString positions();
} // namespace JpkViews
