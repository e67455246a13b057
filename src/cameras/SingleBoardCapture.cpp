#include "cameras/SingleBoardCapture.h"

#include <QFileInfo>
#include <QUrl>

#include "cameras/ImageOverlay.h"
#include "forms/SettingsForm.h"
#include "state/Configuration.h"
#include "state/MessagesList.h"

namespace zaq {

SingleBoardCapture::SingleBoardCapture(Deps deps) : p_(deps), requests_(deps.http, deps.messages) {
    timer_.setInterval(kTickMs);
    QObject::connect(&timer_, &QTimer::timeout, [this] { TimerPicamTimer(); });
}

void SingleBoardCapture::startMinute() {
    if (!p_.settings.CBCapturarPI.checked) {
        return;
    }
    restart();
    ++minutes_;
}

void SingleBoardCapture::BpiClick() {
    p_.settings.LStatusCamPI.text = QStringLiteral("--");
    restart();
}

void SingleBoardCapture::restart() {
    requests_.restart();
    timer_.start();
    s_ = FirstRequest;
}

void SingleBoardCapture::TimerPicamTimer() {
    if (requests_.open()) {
        return;
    }
    prepareRequest();
    switch (s_) {
        case FirstRequest:
            fetch(SecondRequest);
            break;
        case SecondRequest:
            fetch(CheckFile);
            break;
        case CheckFile:
            checkFile();
            break;
        case Publish:
            publish();
            break;
        case Idle:
            break;
    }
}

// Step 1: the stored credentials only while the window's user name has more than three
// characters.
void SingleBoardCapture::prepareRequest() {
    if (p_.settings.EUserPI.text.size() > 3) {
        user_ = p_.config.cameraUser;
        password_ = p_.config.cameraPassword;
    } else {
        p_.messages.addMessage(QStringLiteral("sin psw"));
    }
}

// Every "x" of the address is the camera's number; only the first request's failure is said.
void SingleBoardCapture::fetch(State next) {
    QString url = p_.config.cameraAddress;
    url.replace(u'x', QString::number(n_));
    requests_.get({url, kTimeoutMs, user_, password_, workingFile()},
                  [this, next, url](const HttpResult& r) {
                      if (r.ok) {
                          s_ = next;
                          p_.settings.LStatusCamPI.text = QString::number(next);
                          lastFailure_.clear();
                      } else if (s_ == FirstRequest) {
                          reportFailure(url, r.error);
                      }
                  });
}

// The camera, its address without any credentials and the reason: once, and again only when
// the cause changes, so a camera that stays down does not fill the list every second.
void SingleBoardCapture::reportFailure(const QString& url, const QString& reason) {
    const QString line = QStringLiteral("Fallo captura IPcam %1 (%2): %3")
                             .arg(n_)
                             .arg(QUrl(url).toDisplayString(QUrl::RemoveUserInfo), reason);
    if (line != lastFailure_) {
        lastFailure_ = line;
        p_.messages.addMessage(line);
    }
}

void SingleBoardCapture::checkFile() {
    const QFileInfo picture(workingFile());
    if (!picture.exists()) {
        return;
    }
    if (picture.size() <= kSmallestPicture) {
        s_ = FirstRequest;
        return;
    }
    p_.settings.LStatusCamPI.text = QStringLiteral("-OK-");
    p_.settings.LTamJpg.text = QString::number(picture.size() / 1000) + QStringLiteral(" KB");
    s_ = Publish;
}

// The first camera is published as video channel 2, the second as channel 3.
void SingleBoardCapture::publish() {
    if (!p_.overlay.publishCameraImage(ImageOverlay::CameraKind::SingleBoard, n_, minutes_)) {
        return;  // the error report ended the tick
    }
    if (n_ == 1) {
        n_ = 2;
        s_ = FirstRequest;
        return;
    }
    n_ = 1;
    s_ = Idle;
    timer_.stop();
}

QString SingleBoardCapture::workingFile() const {
    return p_.config.graphsDirectory + QStringLiteral("picam.jpg");
}

}  // namespace zaq
