#pragma once

// What the cash receipt window shows while the amount received is typed.
struct CashChange
{
    double change = 0;    // back to the customer
    double remaining = 0; // still to pay
};

// (due 100, paid 150) -> change 50; (100, 40) -> remaining 60.
CashChange cashChange(double due, double paid);
