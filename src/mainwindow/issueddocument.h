#pragma once

#include <frame/mailreport.h>

// A document object built for one action of the issuing tab: it saves itself
// (with the overwrite question when asked) and prints in one of the output
// modes (0 preview, 1 print, 2 PDF, 3 PDF for e-mail). Its creator deletes it
// right after the action.
class IssuedDocument : public IBrindelMailReport
{
public:
    // False when a check failed, the user declined overwriting or the write
    // failed; nothing of the document stays then.
    virtual bool save(bool ask) = 0;
};
