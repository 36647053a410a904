#include "host/marrowbay_view.h"

#include "host/game_web_view.h"
#include "host/resource_address.h"

namespace marrowbay {

namespace {

// The Level I page.
constexpr unsigned kFirstPage = 130;

} // namespace

void CMarrowbayView::OnInitialUpdate() {
    CHtmlView::OnInitialUpdate();
    // Without the program's own path there is nothing to open; the view stays empty.
    if (const auto& path = OwnProgramFilePath()) {
        Navigate(FormResourceAddress(*path, kFirstPage));
    }
}

GObjectPtr<WebKitWebView> CMarrowbayView::CreateWebView() {
    return adoptSink(CreateGameWebView());
}

} // namespace marrowbay
