#pragma once

#include "ijpkdocument.h"
#include "jpkelement.h"
#include "jpkheader.h"

#include <QByteArray>

#include <memory>

// The part every audit-file structure shares: the document with its root
// "tns:JPK", the header, the subject and saving. A structure writer adds its
// constants, its namespace declarations and its content.
class JpkDocument : public IJpkDocument
{
public:
    ~JpkDocument() override;

    void generateHeader(const QDate &firstDay, const QDate &lastDay,
                        const QString &taxOfficeCode, const QString &currency) override;
    bool save(const QString &fileName) override;
    bool generateSubject(const Vendor &vendor) override;
    QString contentProblem() const override;

    // Writes the leaf unless the value is empty or exactly "0.00".
    static void addNode(JpkElement *parent, const QString &name, const QString &value);

    const JpkElement &root() const { return *m_root; }
    const JpkHeader &header() const { return *m_header; }
    // The whole document as the file holds it.
    QByteArray toXml() const;

    // The namespace of the published eD type definitions (prefix "etd").
    static QString typesNamespace();

protected:
    JpkDocument();

    JpkElement *rootElement() { return m_root.get(); }
    JpkHeader *headerRecord() { return m_header.get(); }
    void setHeader(std::unique_ptr<JpkHeader> header) { m_header = std::move(header); }
    // The prefix of the seller's address elements: the structure's own
    // address type ("tns") or the eD Polish address ("etd").
    virtual QString addressPrefix() const { return QStringLiteral("tns"); }
    // One error line of the program log under the writer's source name.
    void logFailure(const char *operation, const QString &text) const;
    virtual QString sourceName() const = 0;

private:
    std::unique_ptr<JpkElement> m_root;
    std::unique_ptr<JpkHeader> m_header;
};

// "brak" stands in for an empty text where the schema wants at least one
// character (a purchaser without a NIP, name or address).
QString jpkRequiredText(const QString &text);

// A party's tax identifier as the audit files take it apart: the EU country
// prefix ("DE" of "DE123456789", else the address's country) and the Polish
// NIP, which the schemas accept as ten digits of their NIP pattern only.
struct JpkTaxId
{
    QString country; // a member-state code the schemas know, or empty
    QString nip;     // ten digits, or empty when the number is no Polish NIP
};
JpkTaxId jpkTaxId(const QString &number, const QString &countryCode);

// Whether a currency code stands for the złoty: "PLN", "zł" or none at all,
// as the program's documents store it.
bool jpkIsZloty(const QString &code);
