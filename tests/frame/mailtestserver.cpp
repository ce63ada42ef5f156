/*
 * Runs a loopback SMTP server in a child Python process and lets a test ask afterwards what the
 * client sent to it. Construction makes sure the shared certificates exist, writes the embedded
 * script to the instance's folder, starts it with name=value arguments and blocks until the script
 * prints its port. From then on the two processes share nothing but files: the script appends
 * lines to events.txt and writes mails and unencrypted input beside it, and the query methods read
 * those files afresh on each call. The event line formats, file names and argument words are
 * therefore a contract between the C++ code and the script and have to change on both sides
 * together.
 */
#include "mailtestserver.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QStandardPaths>

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509v3.h>

#include <memory>

namespace {

// Owns the folder that holds the PEM files. The only instance is a function-local static, so the
// files last until the process exits; ok becomes true only when all of them were written.
struct Certificates
{
    QTemporaryDir dir;
    bool ok = false;
};

// Replaces any existing content and counts a short write as failure. The file is closed on return,
// so the data has been flushed out of QFile's buffer before another process is told to read it.
bool writeText(const QString &path, const QByteArray &text)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(text) == text.size();
}

using KeyPtr = std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)>;
using CertPtr = std::unique_ptr<X509, decltype(&X509_free)>;

bool addExtension(X509 *cert, X509 *issuer, int nid, const char *value)
{
    X509V3_CTX context;
    // No configuration database is attached, so values have to be complete in themselves and
    // cannot refer to named sections.
    X509V3_set_ctx_nodb(&context);
    // Some values are computed from the certificates given here: "hash" for the subject key
    // identifier digests the subject's public key, which must already be set on cert.
    X509V3_set_ctx(&context, issuer, cert, nullptr, nullptr, 0);
    X509_EXTENSION *extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value);
    if (!extension)
        return false;
    // The certificate takes a copy, so the extension made above still has to be freed on success
    // and failure alike. Position -1 appends it.
    const bool ok = X509_add_ext(cert, extension, -1) == 1;
    X509_EXTENSION_free(extension);
    return ok;
}

// A certificate for key, signed by issuerKey (itself when issuer is nullptr).
CertPtr makeCertificate(EVP_PKEY *key, const char *commonName, X509 *issuer,
                        EVP_PKEY *issuerKey, long serial,
                        const QList<QPair<int, const char *>> &extensions)
{
    CertPtr cert(X509_new(), X509_free);
    // The version field counts from zero, so 2 means X.509 v3, the version that allows extensions.
    X509_set_version(cert.get(), 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert.get()), serial);
    // Valid from one hour before now until 2 * 24 * 3600 = 172800 seconds after it. The
    // certificates are made once per process, so this also limits how long a single test process
    // can use them.
    X509_gmtime_adj(X509_getm_notBefore(cert.get()), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert.get()), 2 * 24 * 3600);
    // Has to come before the extensions are added, since the key identifier is derived from this
    // key.
    X509_set_pubkey(cert.get(), key);
    // This pointer refers to the name inside the certificate, so the entry added next changes the
    // certificate directly and name must not be freed.
    X509_NAME *name = X509_get_subject_name(cert.get());
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                               reinterpret_cast<const unsigned char *>(commonName), -1, -1, 0);
    // For a self-signed certificate the subject is copied as issuer, which works only after the
    // common name has been added; done earlier, the issuer would be an empty name.
    X509_set_issuer_name(cert.get(), issuer ? X509_get_subject_name(issuer) : name);
    for (const auto &extension : extensions) {
        if (!addExtension(cert.get(), issuer ? issuer : cert.get(), extension.first,
                          extension.second)) {
            return CertPtr(nullptr, X509_free);
        }
    }
    // Signing comes last because the signature covers all the fields set above; a later change
    // would invalidate it. X509_sign returns the signature's length, so failure is 0 and success
    // is not 1.
    if (X509_sign(cert.get(), issuerKey, EVP_sha256()) == 0)
        return CertPtr(nullptr, X509_free);
    return cert;
}

// Writes the certificate when cert is given and otherwise the private key, so callers pass one of
// the two and nullptr for the other.
bool writePem(const QString &path, X509 *cert, EVP_PKEY *key)
{
    BIO *bio = BIO_new_file(QFile::encodeName(path).constData(), "w");
    if (!bio)
        return false;
    // No cipher and no passphrase are passed, so the key is stored unencrypted and the script can
    // load it without a password prompt.
    const bool ok = cert ? PEM_write_bio_X509(bio, cert) == 1
                         : PEM_write_bio_PrivateKey(bio, key, nullptr, nullptr, 0, nullptr,
                                                    nullptr) == 1;
    BIO_free(bio);
    return ok;
}

// Creates a fresh key and a certificate signed by ca, then stores them as a pair: name "good"
// gives good.pem and good.key in folder. False if any step fails, in which case the first file may
// already exist.
bool makeServerCertificate(const QString &folder, const QString &name, const char *san,
                           X509 *ca, EVP_PKEY *caKey, long serial)
{
    KeyPtr key(EVP_EC_gen("P-256"), EVP_PKEY_free);
    if (!key)
        return false;
    // The common name is only a label; the hosts the certificate is valid for come from san. A
    // client that connects by address needs the IP: entry, as a DNS: entry does not match an
    // address.
    CertPtr cert = makeCertificate(key.get(), "mail test server", ca, caKey, serial,
                                   {{NID_subject_alt_name, san},
                                    {NID_basic_constraints, "CA:FALSE"},
                                    {NID_ext_key_usage, "serverAuth"}});
    const QString base = folder + QLatin1Char('/') + name;
    return cert && writePem(base + QStringLiteral(".pem"), cert.get(), nullptr)
            && writePem(base + QStringLiteral(".key"), nullptr, key.get());
}

// Made once per test run: a CA, a certificate for 127.0.0.1 and one for
// another host name, all with fresh keys.
Certificates &certificates()
{
    static Certificates certs;
    // Set before the work starts, so a failed attempt is not repeated: later callers get the same
    // object with ok still false. It is a plain flag without a lock, so first use belongs on one
    // thread.
    static bool made = false;
    if (!made) {
        made = true;
        const QString folder = certs.dir.path();
        // The CA key lives only inside this block and is not written to disk, so every certificate
        // that needs this CA has to be signed here.
        KeyPtr caKey(EVP_EC_gen("P-256"), EVP_PKEY_free);
        // A null issuer together with the CA's own key makes this self-signed. CA:TRUE and
        // keyCertSign are what let a verifier accept it as the signer of the server certificates.
        CertPtr ca = caKey ? makeCertificate(caKey.get(), "Mail Test CA", nullptr, caKey.get(), 1,
                                             {{NID_basic_constraints, "critical,CA:TRUE"},
                                              {NID_key_usage, "critical,keyCertSign,cRLSign"},
                                              {NID_subject_key_identifier, "hash"}})
                           : CertPtr(nullptr, X509_free);
        // Stops at the first failure. Both server certificates come from the same CA with the same
        // validity period and purpose, so a client that trusts ca.pem finds "wrong" unacceptable
        // for its host name alone. Serials 1, 2 and 3 stay distinct because one issuer must not
        // reuse a number.
        certs.ok = ca && writePem(folder + QStringLiteral("/ca.pem"), ca.get(), nullptr)
                && makeServerCertificate(folder, QStringLiteral("good"),
                                         "IP:127.0.0.1,DNS:localhost", ca.get(), caKey.get(), 2)
                && makeServerCertificate(folder, QStringLiteral("wrong"), "DNS:other.example",
                                         ca.get(), caKey.get(), 3);
    }
    return certs;
}

// The words are compared literally by the script, which treats an unknown one as no fault.
// "refuse" reads the whole message and answers 554 without storing it; "cut" closes the connection
// when the third line of the message arrives; "stall" stores the message but never confirms it, so
// mails() still reports it.
const char *dataFaultName(MailTestServer::DataFault fault)
{
    switch (fault) {
    case MailTestServer::DataFault::Refuse:
        return "refuse";
    case MailTestServer::DataFault::Cut:
        return "cut";
    case MailTestServer::DataFault::StallAfter:
        return "stall";
    case MailTestServer::DataFault::None:
        break;
    }
    return "none";
}

// "refuse" answers 421 and closes, "silent" never answers. Both act before any TLS handshake, even
// in implicit mode, but after the CONNECT event, so such connections are counted too.
const char *greetingName(MailTestServer::Options::Greeting greeting)
{
    switch (greeting) {
    case MailTestServer::Options::Greeting::Refuse:
        return "refuse";
    case MailTestServer::Options::Greeting::Silent:
        return "silent";
    case MailTestServer::Options::Greeting::Ready:
        break;
    }
    return "ready";
}

// Prefers the fixed system path and searches PATH only when that is absent. With no interpreter
// found the result is empty and starting the process fails.
QString python()
{
    if (QFile::exists(QStringLiteral("/usr/bin/python3")))
        return QStringLiteral("/usr/bin/python3");
    return QStandardPaths::findExecutable(QStringLiteral("python3"));
}

} // namespace

// Each failure returns early and leaves m_port unassigned by this body, as the port is set only in
// the last statement. Reaching that statement with a valid line means clients can connect at once.
MailTestServer::MailTestServer(const Options &options)
{
    Certificates &certs = certificates();
    // Applies to plain mode as well, although the script loads the certificate only when it starts
    // TLS.
    if (!certs.ok)
        return;
    const QString script = m_dir.filePath(QStringLiteral("server.py"));
    if (!writeText(script, QByteArray(s_script)))
        return;
    const QString certName = options.certificate == Certificate::Good ? QStringLiteral("good")
                                                                      : QStringLiteral("wrong");
    const char *mode = options.mode == Mode::StartTls      ? "starttls"
            : options.mode == Mode::ImplicitTls ? "implicit"
                                                : "plain";
    const QString certBase = certs.dir.path() + QLatin1Char('/') + certName;
    m_process.setStandardInputFile(QProcess::nullDevice());
    // Python tracebacks appear in the test's own error output, while standard output stays
    // readable here for the PORT line.
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // The script splits each argument at its first '=', so values may contain more of them. Users
    // are user:password entries joined by commas: "a:x,b:y:z" yields password x for a and y:z for
    // b. A comma therefore cannot be part of a user, password or refused address, and a colon
    // cannot be part of a user name. No shell is involved, so spaces need no quoting.
    m_process.start(python(),
                    {script, QStringLiteral("mode=") + QLatin1String(mode),
                     QStringLiteral("out=") + m_dir.path(),
                     QStringLiteral("cert=") + certBase + QStringLiteral(".pem"),
                     QStringLiteral("key=") + certBase + QStringLiteral(".key"),
                     QStringLiteral("users=") + options.users.join(QLatin1Char(',')),
                     QStringLiteral("failfirstmail=")
                             + QLatin1String(options.failFirstMail ? "1" : "0"),
                     QStringLiteral("refuse=") + options.refusedRecipients.join(QLatin1Char(',')),
                     QStringLiteral("datafault=") + QLatin1String(dataFaultName(options.dataFault)),
                     QStringLiteral("stallquit=")
                             + QLatin1String(options.stallOnQuit ? "1" : "0"),
                     QStringLiteral("greeting=") + QLatin1String(greetingName(options.greeting))});
    if (!m_process.waitForStarted(30000))
        return;
    // Output can arrive in pieces, so this waits for a complete line. The limit of 30 seconds
    // applies to each wait, and the loop also ends when the child exits without printing one.
    while (!m_process.canReadLine()) {
        if (!m_process.waitForReadyRead(30000))
            return;
    }
    // The script binds port 0, lets the system choose a free port and prints it once the socket is
    // listening. "PORT 40321" gives 40321 from position 5; text that is not a number gives 0.
    const QByteArray line = m_process.readLine().trimmed();
    if (line.startsWith("PORT "))
        m_port = quint16(line.mid(5).toUInt());
}

MailTestServer::~MailTestServer()
{
    // The script serves forever and has no stop command, so it is killed, which also ends
    // connections it is deliberately holding open. Waiting makes sure the child is gone before the
    // members are destroyed.
    if (m_process.state() != QProcess::NotRunning) {
        m_process.kill();
        m_process.waitForFinished(30000);
    }
}

// Asking for the path creates the certificates if needed, so it does not depend on a server having
// been started. The path is returned even when creation failed.
QString MailTestServer::caFile()
{
    return certificates().dir.path() + QStringLiteral("/ca.pem");
}

// The names have to match those passed to makeServerCertificate and those chosen in the
// constructor.
static QString certificateBase(MailTestServer::Certificate certificate)
{
    return certificates().dir.path()
            + (certificate == MailTestServer::Certificate::Good ? QStringLiteral("/good")
                                                                : QStringLiteral("/wrong"));
}

QString MailTestServer::certificateFile(Certificate certificate)
{
    return certificateBase(certificate) + QStringLiteral(".pem");
}

QString MailTestServer::keyFile(Certificate certificate)
{
    return certificateBase(certificate) + QStringLiteral(".key");
}

// A snapshot in the order the script wrote the lines; its connection threads append under a lock,
// so lines do not mix. CONNECT is logged before the greeting and CMD before the reply, so a client
// that has received a reply can rely on the matching line being there. Before the first connection
// there is no file and the list is empty.
QStringList MailTestServer::events() const
{
    QFile file(m_dir.filePath(QStringLiteral("events.txt")));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

int MailTestServer::connectionCount() const
{
    int count = 0;
    for (const QString &event : events())
        count += event.startsWith(QLatin1String("CONNECT ")) ? 1 : 0;
    return count;
}

// Counts over all connections. "CMD 3 EHLO tls=1" splits so that the verb is parts[2]; the size
// check keeps short lines such as "CONNECT 3" from being indexed past their end. The script logs
// verbs in upper case, so verb must be given that way. Credentials sent on their own lines and
// message lines are not logged as commands.
int MailTestServer::commandCount(const QString &verb) const
{
    int count = 0;
    for (const QString &event : events()) {
        const QStringList parts = event.split(QLatin1Char(' '));
        count += parts.size() > 2 && parts[0] == QLatin1String("CMD") && parts[2] == verb;
    }
    return count;
}

// One object per accepted message, in the order of the MAIL events. The script closes the JSON
// file before logging the event, so a listed file is complete. Attachments appear as paths to
// separate files, not as content.
QList<QJsonObject> MailTestServer::mails() const
{
    QList<QJsonObject> result;
    for (const QString &event : events()) {
        if (!event.startsWith(QLatin1String("MAIL ")))
            continue;
        // Takes everything from the third field on, so a path with spaces survives: "MAIL 1 /tmp/a
        // b/mail1.json" gives "/tmp/a b/mail1.json".
        QFile file(event.section(QLatin1Char(' '), 2));
        if (file.open(QIODevice::ReadOnly))
            result.append(QJsonDocument::fromJson(file.readAll()).object());
    }
    return result;
}

// Holds what clients sent before TLS was active, without the server's replies, so a test can check
// that credentials never went out unencrypted. With implicit TLS the files stay empty; with
// STARTTLS they end at the upgrade. Input to a silent or stalled server is discarded and does not
// appear.
QByteArray MailTestServer::plainTraffic() const
{
    QByteArray all;
    // Entries are sorted by name, so plain10.bin comes before plain2.bin: from ten connections on,
    // the joined bytes are no longer in connection order.
    const QStringList files = QDir(m_dir.path()).entryList({QStringLiteral("plain*.bin")});
    for (const QString &name : files) {
        QFile file(m_dir.filePath(name));
        if (file.open(QIODevice::ReadOnly))
            all += file.readAll();
    }
    return all;
}

// The server script, written next to its output at start.
const char *const MailTestServer::s_script = R"PY(
# Loopback SMTP server for the mail tests: STARTTLS, implicit TLS or none,
# AUTH PLAIN/LOGIN, every event and message recorded in files.
import base64, email, email.policy, json, os, select, socket, socketserver, ssl, sys, threading

args = dict(a.split('=', 1) for a in sys.argv[1:])
mode = args['mode']                      # starttls | implicit | plain
outdir = args['out']
users = set(tuple(u.split(':', 1)) for u in args.get('users', '').split(',') if u)
fail_first_mail = args.get('failfirstmail') == '1'
refused = set(a.lower() for a in args.get('refuse', '').split(',') if a)
data_fault = args.get('datafault', 'none')  # none | refuse | cut | stall
stall_quit = args.get('stallquit') == '1'
greeting = args.get('greeting', 'ready')  # ready | refuse | silent
lock = threading.Lock()
state = {'connections': 0, 'mails': 0, 'failed': False}

def event(text):
    with lock:
        with open(os.path.join(outdir, 'events.txt'), 'a') as f:
            f.write(text + '\n')
            f.flush()

def context():
    ctx = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    ctx.load_cert_chain(args['cert'], args['key'])
    return ctx

class Handler(socketserver.BaseRequestHandler):
    def setup(self):
        with lock:
            state['connections'] += 1
            self.id = state['connections']
        self.sock = self.request
        self.tls = False
        self.buf = b''
        self.authed = False
        self.plain = open(os.path.join(outdir, 'plain%d.bin' % self.id), 'wb')

    def write(self, line):
        self.sock.sendall(line.encode() + b'\r\n')

    def readline(self):
        while b'\r\n' not in self.buf:
            data = self.sock.recv(65536)
            if not data:
                raise EOFError()
            if not self.tls:
                self.plain.write(data)
                self.plain.flush()
            self.buf += data
        line, self.buf = self.buf.split(b'\r\n', 1)
        return line

    def handle(self):
        event('CONNECT %d' % self.id)
        try:
            if greeting == 'refuse':
                self.write('421 4.3.2 Service not available, closing transmission channel')
                return
            if greeting == 'silent':
                self.hang()
                return
            if mode == 'implicit':
                ready, _, _ = select.select([self.sock], [], [], 0.5)
                if not ready:
                    self.write('421 implicit TLS only')
                    return
                self.sock = context().wrap_socket(self.sock, server_side=True)
                self.tls = True
                event('TLS %d' % self.id)
            self.write('220 test ESMTP')
            while True:
                line = self.readline()
                verb = line.split(b' ', 1)[0].upper().decode('latin-1')
                event('CMD %d %s tls=%d' % (self.id, verb, self.tls))
                if not self.command(verb, line):
                    return
        except (EOFError, ConnectionError, ssl.SSLError, OSError) as e:
            event('CLOSED %d %s' % (self.id, type(e).__name__))

    def command(self, verb, line):
        if verb in ('EHLO', 'HELO'):
            lines = ['test']
            if mode == 'starttls' and not self.tls:
                lines.append('STARTTLS')
            if self.tls or mode == 'plain':
                lines.append('AUTH PLAIN LOGIN')
            lines.append('8BITMIME')
            for l in lines[:-1]:
                self.write('250-' + l)
            self.write('250 ' + lines[-1])
        elif verb == 'STARTTLS' and mode == 'starttls' and not self.tls:
            self.write('220 go ahead')
            self.sock = context().wrap_socket(self.sock, server_side=True)
            self.tls = True
            self.buf = b''
            event('TLS %d' % self.id)
        elif verb == 'AUTH':
            parts = line.split(b' ')
            mech = parts[1].upper() if len(parts) > 1 else b''
            if mech == b'PLAIN':
                token = parts[2] if len(parts) > 2 else None
                if token is None:
                    self.write('334 ')
                    token = self.readline()
                fields = base64.b64decode(token).split(b'\0')
                user, password = fields[1].decode(), fields[2].decode()
            elif mech == b'LOGIN':
                if len(parts) > 2:
                    user = base64.b64decode(parts[2]).decode()
                else:
                    self.write('334 VXNlcm5hbWU6')
                    user = base64.b64decode(self.readline()).decode()
                self.write('334 UGFzc3dvcmQ6')
                password = base64.b64decode(self.readline()).decode()
            else:
                self.write('504 unknown mechanism')
                return True
            if (user, password) in users:
                self.authed = True
                event('AUTHOK %d %s' % (self.id, user))
                self.write('235 accepted')
            else:
                event('AUTHFAIL %d %s' % (self.id, user))
                self.write('535 authentication failed')
        elif verb == 'MAIL':
            if fail_first_mail and not state['failed']:
                state['failed'] = True
                self.write('421 try again later')
                return False
            if not self.authed:
                self.write('530 authentication required')
                return True
            self.sender = line[10:].decode()
            self.rcpts = []
            self.write('250 ok')
        elif verb == 'RCPT':
            address = line[8:].decode().strip().strip('<>')
            if address.lower() in refused:
                self.write('550 5.1.1 <%s>: Recipient address rejected: no such user' % address)
                return True
            self.rcpts.append(line[8:].decode())
            self.write('250 ok')
        elif verb == 'DATA':
            self.write('354 go')
            data = []
            while True:
                l = self.readline()
                if data_fault == 'cut' and len(data) == 2:
                    event('CUT %d' % self.id)
                    self.sock.shutdown(socket.SHUT_RDWR)
                    self.sock.close()
                    return False
                if l == b'.':
                    break
                if l.startswith(b'.'):
                    l = l[1:]
                data.append(l)
            if data_fault == 'refuse':
                event('REFUSED %d' % self.id)
                self.write('554 5.7.1 Message rejected: content refused')
                return True
            self.store(b'\r\n'.join(data) + b'\r\n')
            if data_fault == 'stall':
                event('STALL %d' % self.id)
                return self.hang()
            self.write('250 queued')
        elif verb in ('NOOP', 'RSET'):
            self.write('250 ok')
        elif verb == 'QUIT':
            if stall_quit:
                event('STALL %d' % self.id)
                return self.hang()
            self.write('221 bye')
            return False
        else:
            self.write('502 not implemented')
        return True

    def hang(self):
        # Holds the connection as a hung server would, reading what comes and answering
        # nothing, until the client gives up.
        self.sock.settimeout(180)
        try:
            while self.sock.recv(65536):
                pass
        except OSError:
            pass
        return False

    def store(self, raw):
        with lock:
            state['mails'] += 1
            n = state['mails']
        base = os.path.join(outdir, 'mail%d' % n)
        with open(base + '.eml', 'wb') as f:
            f.write(raw)
        msg = email.message_from_bytes(raw, policy=email.policy.default)
        body = msg.get_body(preferencelist=('plain',))
        summary = {
            'connection': self.id, 'envelopeFrom': self.sender, 'envelopeTo': self.rcpts,
            'from': str(msg['from']), 'to': str(msg['to']), 'subject': str(msg['subject']),
            'headers': [k for k in msg.keys()],
            'contentType': msg.get_content_type(),
            'bodyCharset': body.get_content_charset() if body else '',
            'body': body.get_content() if body else None, 'attachments': []}
        for i, part in enumerate(msg.iter_attachments()):
            path = '%s_att%d.bin' % (base, i)
            with open(path, 'wb') as f:
                f.write(part.get_content() if isinstance(part.get_content(), bytes)
                        else part.get_payload(decode=True))
            summary['attachments'].append({'filename': part.get_filename(), 'path': path,
                                           'contentType': part.get_content_type()})
        with open(base + '.json', 'w') as f:
            json.dump(summary, f)
        event('MAIL %d %s' % (self.id, base + '.json'))

class Server(socketserver.ThreadingTCPServer):
    allow_reuse_address = True
    daemon_threads = True

server = Server(('127.0.0.1', 0), Handler)
print('PORT %d' % server.server_address[1], flush=True)
server.serve_forever()
)PY";
