#pragma once

#include <QList>
#include <QPair>
#include <QString>

#include <memory>
#include <vector>

class QXmlStreamWriter;

// One element of an audit file in memory: its qualified name, attributes,
// text and children in writing order. A child named without a prefix takes
// its parent's prefix ("K_19" under "tns:SprzedazWiersz" is "tns:K_19").
class JpkElement
{
public:
    explicit JpkElement(const QString &qualifiedName);

    QString name() const { return m_name; }
    QString text() const { return m_text; }
    void setText(const QString &text) { m_text = text; }
    void setAttribute(const QString &name, const QString &value);
    // Namespace declarations, written on this element in the order given; an
    // empty prefix declares the default namespace.
    void declareNamespace(const QString &prefix, const QString &uri);

    // The new last child; owned by this element.
    JpkElement *appendChild(const QString &name);
    // Appends the leaf `name` with the text (an empty text gives an empty element).
    void setChildText(const QString &name, const QString &text);

    const std::vector<std::unique_ptr<JpkElement>> &children() const { return m_children; }
    // The first child of that qualified name, or null.
    const JpkElement *child(const QString &qualifiedName) const;

    void write(QXmlStreamWriter &writer) const;

private:
    QString qualified(const QString &name) const;

    QString m_name;
    QString m_text;
    QList<QPair<QString, QString>> m_attributes;
    QList<QPair<QString, QString>> m_namespaces;
    std::vector<std::unique_ptr<JpkElement>> m_children;
};
