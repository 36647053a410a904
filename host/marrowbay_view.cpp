#include "host/marrowbay_view.h"

#include "framework/build_config.h"
#include "host/game_web_view.h"
#include "host/resource_address.h"

namespace marrowbay {

void CMarrowbayView::OnInitialUpdate() {
    CHtmlView::OnInitialUpdate();
    // Without the program's own path there is nothing to open; the view stays empty.
    if (const auto& path = OwnProgramFilePath()) {
        Navigate(FormResourceAddress(*path, kFirstPageId));
    }
}

GObjectPtr<WebKitWebView> CMarrowbayView::CreateWebView() {
    return adoptSink(CreateGameWebView());
}

bool CMarrowbayView::OnNavigateError(const std::string& url, const GError* error) {
    return ShowLoadErrorPage(GetWebView(), url, error);
}

} // namespace marrowbay
