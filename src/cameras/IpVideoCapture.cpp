/*
 * Walks channels 1 to 4 of an IP video server on a timer, one step per tick. Each tick reads the
 * server's channel. It then skips the current channel if its box is unchecked, selects it if the
 * server is elsewhere, or captures and publishes it when the server is already on it. `k_` is the
 * channel being worked (0 when no walk runs), and `minutes_` is the accumulation counter shared
 * with `ImageOverlay`. The buttons use their own request slot, so they neither wait on nor restart
 * the timer's cycle.
 */
#include "cameras/IpVideoCapture.h"

#include "cameras/ImageOverlay.h"
#include "forms/SettingsForm.h"
#include "state/Configuration.h"
#include "state/MessagesList.h"

namespace zaq {

IpVideoCapture::IpVideoCapture(Deps deps)
    : p_(deps), requests_(deps.http, deps.messages), buttonRequests_(deps.http, deps.messages) {
    timer_.setInterval(kTickMs);
    QObject::connect(&timer_, &QTimer::timeout, [this] { TimerCamaraTimer(); });
}

void IpVideoCapture::startMinute() {
    if (!p_.settings.CBCapturarIPcam.checked) {
        return;
    }
    // Every minute is counted, but a new walk starts at channel 1 only if the previous walk has
    // ended.
    if (k_ == 0) {
        k_ = 1;
        timer_.start();
    }
    ++minutes_;
}

void IpVideoCapture::BcamaraIPClick() {
    // A manual capture starts again at channel 1 and drops any cycle request still open.
    k_ = 1;
    requests_.restart();
    p_.settings.LStatusIPcam.text = QStringLiteral("- -");
    timer_.start();
}

void IpVideoCapture::BSetChanelClick() {
    selectVideoChannel(buttonRequests_, 1, [this](bool ok) {
        p_.messages.addMessage(ok ? QStringLiteral("Canal 1 selec")
                                  : QStringLiteral("Fallo selec"));
    });
}

void IpVideoCapture::RdChClick() {
    readVideoChannel(buttonRequests_, [this](int channel) {
        if (channel == 0) {
            p_.messages.addMessage(QStringLiteral("Fallo seleccion canal"));
            p_.settings.LNumCanal.text = QStringLiteral("-");
        } else {
            p_.settings.LNumCanal.text = QString::number(channel);
        }
    });
}

void IpVideoCapture::TimerCamaraTimer() {
    // Only one cycle request runs at a time; a tick that finds one open does nothing, and a later
    // tick carries on.
    if (requests_.open()) {
        return;
    }
    readVideoChannel(requests_, [this](int channel) { afterChannelRead(channel); });
}

// Steps 1 and 2 of a tick, once the server has said its channel.
void IpVideoCapture::afterChannelRead(int channel) {
    Label& shown = p_.settings.LNumCanal;
    if (channel == 0) {
        shown.text = QStringLiteral("?");
        return;
    }
    shown.text = QString::number(channel);
    // Each skipped channel costs a whole tick and a GetChannel request. With only box 3 checked,
    // the first two ticks just advance `k_`.
    if (k_ < 1 || k_ > 4 || !channelBox(k_).checked) {
        ++k_;
        endTickWhenCycleDone();
        return;
    }
    CheckBox& box = channelBox(k_);
    // Sky blue marks the channel being worked.
    box.colour = colours::skyBlue;
    if (channel != k_) {
        // A select ends the tick without capturing. The next tick reads the channel again and
        // captures once it matches. The box turns grey whether or not the select succeeded.
        selectVideoChannel(requests_, k_, [this, &box](bool) {
            box.colour = colours::grey;
            p_.settings.LStatusIPcam.text = QStringLiteral("-");
        });
        return;
    }
    captureVideoPicture([this](bool ok) { afterCapture(ok); });
}

void IpVideoCapture::afterCapture(bool ok) {
    CheckBox& box = channelBox(k_);
    // A failed capture leaves `k_` where it is and the box maroon, so the next tick retries that
    // channel.
    if (!ok) {
        box.colour = colours::maroon;
        return;
    }
    if (!p_.overlay.publishCameraImage(ImageOverlay::CameraKind::IpVideo, k_, minutes_)) {
        return;  // the error report ended the tick: the channel is tried again
    }
    box.colour = colours::buttonFace;
    ++k_;
    endTickWhenCycleDone();
}

// Step 3: past channel 4 the walk is over until the next minute.
void IpVideoCapture::endTickWhenCycleDone() {
    if (k_ <= 4) {
        return;
    }
    k_ = 0;
    timer_.stop();
    // Also once past it: a minute missed must not end the dated copies for the rest of the run.
    if (minutes_ >= p_.config.ipVideoIntervalMinutes) {
        minutes_ = 0;
    }
    for (int channel = 1; channel <= 4; ++channel) {
        channelBox(channel).colour = colours::buttonFace;
    }
}

// The server's channel for the user (1–4), 0 when it cannot be read: the eleventh character of
// the answer is the server's channel digit (0–3).
void IpVideoCapture::readVideoChannel(CycleRequests& via, ChannelRead then) {
    request(via, QStringLiteral("GetChannel.cgi"), {},
            [then = std::move(then)](const HttpResult& r) {
                // A body shorter than 11 bytes, or a failed request, gives 0. Any digit maps one
                // up: '0' gives channel 1, '2' gives 3.
                const char digit = r.ok && r.body.size() >= 11 ? r.body.at(10) : '\0';
                then(digit >= '0' && digit <= '9' ? digit - '0' + 1 : 0);
            });
}

void IpVideoCapture::selectVideoChannel(CycleRequests& via, int channel, Outcome then) {
    // The server counts channels from 0, so selecting channel 3 sends Channel=2.
    request(via, QStringLiteral("SetChannel.cgi?Channel=") + QString::number(channel - 1), {},
            [this, channel, then = std::move(then)](const HttpResult& r) {
                p_.settings.LNumCanal.text = r.ok ? QString::number(channel) : QStringLiteral("-");
                then(r.ok);
            });
}

void IpVideoCapture::captureVideoPicture(Outcome then) {
    request(requests_, QStringLiteral("Jpeg/CamImg.jpg"),
            p_.config.graphsDirectory + QStringLiteral("IPcam.jpg"),
            [this, then = std::move(then)](const HttpResult& r) {
                p_.settings.LStatusIPcam.text =
                    r.ok ? QStringLiteral("Foto: -OK-") : QStringLiteral("- -");
                then(r.ok);
            });
}

void IpVideoCapture::request(CycleRequests& via, const QString& path, const QString& bodyFile,
                             CycleRequests::Then then) {
    // Sent without credentials. With an empty body file the answer comes back in the result;
    // otherwise it replaces that file.
    via.get({p_.config.ipVideoAddress + path, kTimeoutMs, {}, {}, bodyFile}, std::move(then));
}

CheckBox& IpVideoCapture::channelBox(int channel) {
    SettingsForm& f = p_.settings;
    // The index must be 1 to 4. `afterChannelRead` checks `k_` before calling this, and
    // `afterCapture` runs only for a channel that passed that check.
    CheckBox* boxes[] = {&f.CBipvideo1, &f.CBipvideo2, &f.CBipvideo3, &f.CBipvideo4};
    return *boxes[channel - 1];
}

}  // namespace zaq
