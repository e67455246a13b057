/*
 * Sends one GET of a capture cycle and marks it open until its completion. The completion is
 * dropped if the weak self pointer has expired or a restart has changed the epoch. Otherwise it
 * clears the open state and the abort handle, reports the client's event, and only then calls the
 * continuation.
 */
#include "cameras/CycleRequests.h"

#include <utility>

namespace zaq {

void CycleRequests::get(const HttpRequest& request, Then then) {
    open_ = true;
    std::weak_ptr<CycleRequests*> self = self_;
    abort_ = http_.get(request,
                       [self, epoch = epoch_, then = std::move(then)](const HttpResult& result) {
                           const auto alive = self.lock();
                           if (!alive) {
                               return;
                           }
                           CycleRequests& requests = **alive;
                           if (epoch != requests.epoch_) {
                               return;  // ended by a restart: the cycle has moved on
                           }
                           requests.open_ = false;
                           requests.abort_ = {};
                           reportHttpEvent(result, requests.messages_);
                           then(result);
                       });
}

void CycleRequests::restart() {
    ++epoch_;
    open_ = false;
    // The handle is taken out before it is called, so `abort_` is already empty however the client
    // ends the request.
    if (const HttpClient::Abort abort = std::exchange(abort_, {})) {
        abort();
    }
}

}  // namespace zaq
