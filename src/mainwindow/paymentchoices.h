#pragma once

#include <QStringList>

// The built-in entries of the payment-form and payment-term lists, in their
// order; what the combos offer while no list file says otherwise.
QStringList defaultPaymentForms();
QStringList defaultPaymentTerms();
