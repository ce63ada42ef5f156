/*
 * Builds a complete mail as bytes from the fields the setters stored. toBytes() writes the headers
 * first, passing the sender's name and the subject through encodeHeaderText(), and then either a
 * single base64 text body or a multipart body with the text part followed by the attachments. The
 * file-local helpers strip line breaks from header values, wrap base64 data and make boundaries.
 */
#include "mailmessage.h"

#include <QFileInfo>
#include <QRandomGenerator>

namespace {

const QByteArray s_crlf("\r\n");

// Replaces one for one, so the length stays the same and a CRLF pair becomes two blanks.
QString withoutLineBreaks(const QString &text)
{
    QString result = text;
    for (QChar &c : result) {
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n') || c.unicode() == 0)
            c = QLatin1Char(' ');
    }
    return result;
}

bool isPlainHeaderText(const QString &text)
{
    for (const QChar c : text) {
        if (c.unicode() < 0x20 || c.unicode() > 0x7e)
            return false;
    }
    // "=?" opens an encoded word, so even ASCII text holding it gets encoded; otherwise a mail
    // reader could try to decode it.
    return !text.contains(QLatin1String("=?"));
}

// Base64 wrapped at 76 characters per line.
QByteArray base64Lines(const QByteArray &data)
{
    const QByteArray encoded = data.toBase64();
    QByteArray result;
    // Leaves room for a CRLF per line, the last short one included: 100 bytes give 136 characters,
    // cut into 76 and 60, and 136 + 2 + 2 = 140 in all.
    result.reserve(encoded.size() + encoded.size() / 76 * 2 + 2);
    for (qsizetype i = 0; i < encoded.size(); i += 76)
        result += encoded.mid(i, 76) + s_crlf;
    return result;
}

// Body text with CRLF line ends, encoded.
QByteArray bodyBytes(const QString &body)
{
    QString text = body;
    // CRLF is folded to LF first; otherwise its CR would become a line end of its own and each
    // such break would count twice.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    text.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    return base64Lines(text.toUtf8());
}

QByteArray mimeTypeOf(const QString &fileName)
{
    const QString suffix = QFileInfo(fileName).suffix().toLower();
    if (suffix == QLatin1String("pdf"))
        return "application/pdf";
    if (suffix == QLatin1String("xml"))
        return "application/xml";
    if (suffix == QLatin1String("txt") || suffix == QLatin1String("log"))
        return "text/plain";
    return "application/octet-stream";
}

// filename parameter: quoted ASCII, else RFC 2231 percent form.
QByteArray fileNameParameter(const QString &fileName)
{
    const QString clean = withoutLineBreaks(fileName);
    // A quote or backslash would need escaping inside the quoted form, so names with one take the
    // percent form as well.
    if (isPlainHeaderText(clean) && !clean.contains(QLatin1Char('"'))
        && !clean.contains(QLatin1Char('\\'))) {
        return "filename=\"" + clean.toLatin1() + '"';
    }
    return "filename*=UTF-8''" + clean.toUtf8().toPercentEncoding();
}

QByteArray newBoundary()
{
    QByteArray random(12, '\0');
    for (char &c : random)
        c = char(QRandomGenerator::global()->bounded(256));
    // The "_" is not a base64 character, so the boundary cannot turn up inside an encoded part.
    return "=_part_" + random.toHex();
}

} // namespace

void MailMessage::setFrom(const QString &name, const QString &address)
{
    m_fromName = name;
    m_fromAddress = address;
}

void MailMessage::addAttachment(const QString &fileName, const QByteArray &data)
{
    m_attachments.append({fileName, data});
    // Attachments need the multipart form, so adding one overrides an earlier setMultipart(false).
    m_multipart = true;
}

QByteArray MailMessage::encodeHeaderText(const QString &text)
{
    const QString clean = withoutLineBreaks(text);
    if (isPlainHeaderText(clean))
        return clean.toLatin1();
    // 45 bytes of UTF-8 give 60 base64 characters: 72 with the word's frame.
    // A word never splits a character.
    QList<QByteArray> words;
    QByteArray chunk;
    for (qsizetype i = 0; i < clean.size(); ++i) {
        qsizetype length = 1;
        // A surrogate pair is converted as one unit, since its halves taken apart would not give
        // valid UTF-8.
        if (clean.at(i).isHighSurrogate() && i + 1 < clean.size())
            length = 2;
        const QByteArray bytes = clean.mid(i, length).toUtf8();
        i += length - 1;
        // With 44 bytes collected, a two-byte "ą" would make 46, so the word is closed at 44 and
        // the letter starts the next one.
        if (chunk.size() + bytes.size() > 45) {
            words.append("=?UTF-8?B?" + chunk.toBase64() + "?=");
            chunk.clear();
        }
        chunk += bytes;
    }
    if (!chunk.isEmpty())
        words.append("=?UTF-8?B?" + chunk.toBase64() + "?=");
    // The leading blank marks a continuation line; a decoder drops the break and blank between
    // adjacent encoded words.
    return words.join("\r\n ");
}

QStringList MailMessage::splitAddresses(const QString &addresses)
{
    QStringList result;
    const QStringList parts = addresses.split(QLatin1Char(','));
    for (const QString &part : parts) {
        const QString address = part.trimmed();
        if (!address.isEmpty())
            result.append(address);
    }
    return result;
}

bool MailMessage::hasControlCharacter(const QString &text)
{
    for (const QChar c : text) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            return true;
    }
    return false;
}

QByteArray MailMessage::toBytes(const QDateTime &date) const
{
    QByteArray out;
    const QByteArray from = withoutLineBreaks(m_fromAddress).toUtf8();
    if (m_fromName.isEmpty())
        out += "From: " + from + s_crlf;
    else
        out += "From: " + encodeHeaderText(m_fromName) + " <" + from + '>' + s_crlf;
    QStringList to;
    for (const QString &address : m_recipients)
        to.append(withoutLineBreaks(address));
    out += "To: " + to.join(QStringLiteral(", ")).toUtf8() + s_crlf;
    out += "Subject: " + encodeHeaderText(m_subject) + s_crlf;
    out += "Date: " + date.toString(Qt::RFC2822Date).toLatin1() + s_crlf;
    const QString domain = m_fromAddress.section(QLatin1Char('@'), -1);
    // mid(7) cuts off "=_part_" and leaves 24 random hex digits, so the ID is drawn anew on each
    // call.
    out += "Message-ID: <" + newBoundary().mid(7) + '@'
            + withoutLineBreaks(domain).toUtf8() + '>' + s_crlf;
    out += "MIME-Version: 1.0" + s_crlf;

    const QByteArray textHeaders = "Content-Type: text/plain; charset=UTF-8" + s_crlf
            + "Content-Transfer-Encoding: base64" + s_crlf;
    if (!m_multipart) {
        out += textHeaders + s_crlf + bodyBytes(m_body);
        return out;
    }
    const QByteArray boundary = newBoundary();
    out += "Content-Type: multipart/mixed; charset=UTF-8; boundary=\"" + boundary + '"' + s_crlf;
    out += s_crlf + "This is a multi-part message in MIME format." + s_crlf;
    out += "--" + boundary + s_crlf + textHeaders + s_crlf + bodyBytes(m_body);
    for (const Attachment &attachment : m_attachments) {
        const QByteArray name = fileNameParameter(attachment.fileName);
        out += "--" + boundary + s_crlf;
        out += "Content-Type: " + mimeTypeOf(attachment.fileName) + s_crlf;
        out += "Content-Transfer-Encoding: base64" + s_crlf;
        out += "Content-Disposition: attachment; " + name + s_crlf + s_crlf;
        out += base64Lines(attachment.data);
    }
    // The trailing "--" tells the reader that no further part follows.
    out += "--" + boundary + "--" + s_crlf;
    return out;
}
