#pragma once

#include <QNetworkAccessManager>

#include "cameras/HttpClient.h"

namespace zaq {

// The HTTP client over Qt Network. The status code is not examined: an error page of the server
// is its answer, except one still asking for credentials. Any other error fails the request,
// also one after the status line (a body cut short, a stall), and so does a body past the cap.
class NetworkHttpClient final : public HttpClient {
  public:
    Abort get(const HttpRequest& request, Done done) override;

  private:
    struct Body;
    static HttpResult finish(QNetworkReply* reply, const Body& body, const HttpRequest& request);

    QNetworkAccessManager manager_;
};

}  // namespace zaq
