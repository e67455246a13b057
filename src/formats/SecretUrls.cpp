/*
 * Hides the secrets in URLs for display. Each whitespace-separated entry of the URL list is
 * replaced, wherever it occurs in the text, by its scheme, its host when the authority looks like
 * one, and "****".
 */
#include "formats/SecretUrls.h"

#include <QRegularExpression>
#include <QStringList>

namespace zaq {
namespace {

// A token in the host's place ("tgram://bottoken/chat") is no host to show.
bool looksLikeHost(const QString& host) {
    static const QRegularExpression name(QStringLiteral(
        R"(^[A-Za-z0-9.\-]+\.[A-Za-z0-9\-]+(:\d+)?$|^localhost(:\d+)?$|^\[[0-9a-fA-F:]+\](:\d+)?$)"));
    return name.match(host).hasMatch();
}

QString masked(const QString& url) {
    const qsizetype schemeEnd = url.indexOf(QStringLiteral("://"));
    if (schemeEnd < 0) {
        // Without "://" not even a scheme can be told apart, so the whole URL is masked.
        return QStringLiteral("****");
    }
    const QString rest = url.mid(schemeEnd + 3);
    const QString authority = rest.section(QRegularExpression(QStringLiteral("[/?#]")), 0, 0);
    const QString host = authority.section(u'@', -1);
    const QString shown = url.left(schemeEnd + 3) + (looksLikeHost(host) ? host + u'/' : QString());
    return shown + QStringLiteral("****");
}

}  // namespace

QString maskedUrls(const QString& text, const QString& urls) {
    QString result = text;
    for (const QString& url :
         urls.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts)) {
        result.replace(url, masked(url));
    }
    return result;
}

}  // namespace zaq
