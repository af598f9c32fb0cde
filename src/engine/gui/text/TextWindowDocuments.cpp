// FcTextWindow: finding and loading pages, and the history.

#include <algorithm>
#include <optional>
#include <string>

#include "engine/gui/text/TextWindow.h"
#include "engine/resources/manager/ResourceManager.h"

namespace {

constexpr std::string_view kPageType = "html:";
constexpr const char* kRoot = "html:/";
constexpr const char* kIndexPage = "/index";

/// Up to and including the last slash; empty when there is none.
FcString FolderOf(const FcString& request) {
    return request.Left(request.ReverseFind('/') + 1);
}

/// The root is its own parent.
FcString ParentOf(const FcString& folder) {
    const FcString parent = FolderOf(folder.Left(folder.Length() - 1));
    return parent.IsEmpty() ? folder : parent;
}

/// The request that a path with leading "./" and "../" stands for in a folder.
FcString Resolve(FcString folder, std::string_view path) {
    while (path.starts_with("./") || path.starts_with("../")) {
        if (path.starts_with("../"))
            folder = ParentOf(folder);
        path.remove_prefix(path.find('/') + 1);
    }
    return folder + FcString(path);
}

/// A link in lower case, with forward slashes and without its extension.
FcString PathOf(const FcString& link) {
    std::string slashed(link.View());
    std::ranges::replace(slashed, '\\', '/');
    FcString path = FcString(slashed).ToLowerCase();
    for (const FcString extension : {".html", ".htm"}) {
        if (const int32_t at = path.Find(extension); at >= 0 && path.Mid(at) == extension)
            path = path.Left(at);
    }
    return path;
}

/// The request itself or the index of the folder that it names, whichever exists.
std::optional<FcString> FindPage(const FcString& request) {
    for (const FcString& candidate : {request, request + kIndexPage}) {
        if (FcResourceManager::Instance().FindFile(candidate))
            return candidate;
    }
    return std::nullopt;
}

/// The normalised request, with a relative path taken from the folder of `current`. Nothing for a request of
/// another type, so that a link cannot put any other file on show.
std::optional<FcString> PageRequest(const FcString& request, const FcString& current) {
    FcString page;
    if (!FcResourceManager::NormaliseRequest(request, page) || !page.StartsWith(kPageType))
        return std::nullopt;
    if (page.StartsWith(kRoot))
        return page;
    return Resolve(current.IsEmpty() ? kRoot : FolderOf(current), page.View().substr(kPageType.size()));
}

}  // namespace

void FcTextWindow::SetText(const FcString& html) {
    RememberDocument();
    m_document.MakeEmpty();
    m_parser.SetHTML(html);
    Initialise();
}

void FcTextWindow::SetTextResource(const FcString& request) {
    if (request != m_document)
        LoadHTMLResource(request);
}

void FcTextWindow::LoadHTMLResource(const FcString& request) {
    RememberDocument();
    m_document = PageRequest(request, m_document).value_or(m_document);
    if (m_document.IsEmpty())
        m_parser.SetHTML({});
    else
        ShowDocument();
}

void FcTextWindow::RememberDocument() {
    if (!m_document.IsEmpty())
        m_history.AddHead(m_document);
}

void FcTextWindow::ShowDocument() {
    if (!m_parser.SetHTMLFromFileRequest(m_document)) {
        m_document += kIndexPage;
        m_parser.SetHTMLFromFileRequest(m_document);
    }
    Initialise();
}

void FcTextWindow::ConstructResourceRequestFromHTMLLink(FcString& link) const {
    const FcString path = PathOf(link);
    std::optional<FcString> page = FindPage(kRoot + path);
    if (!page && !m_document.IsEmpty())
        page = FindPage(Resolve(FolderOf(m_document), path));
    link = page.value_or(path);
}

bool FcTextWindow::Back() {
    if (m_history.IsEmpty())
        return false;
    if (const FcString previous = m_history.RemoveHead(); previous != m_document) {
        m_document = previous;
        ShowDocument();
    }
    if (!m_back_positions.IsEmpty())
        RestorePosition(m_back_positions.RemoveHead());
    return true;
}

void FcTextWindow::FollowLink(const FcHotspot& link) {
    PlaySound(kSoundAccept);
    const auto found = std::ranges::find_if(m_hotspots, [&](const FcHotspot& hotspot) { return &hotspot == &link; });
    m_back_positions.AddHead({ViewOffset(), static_cast<uint32_t>(std::distance(m_hotspots.begin(), found))});
    // A copy, since the hotspot goes with its page.
    LoadHTMLResource(FcString(link.Link()));
}

void FcTextWindow::RestorePosition(const sBackPosition& position) {
    const bool exists = position.hotspot_index < m_hotspots.Count();
    FocusHotspot(exists ? &*std::next(m_hotspots.begin(), position.hotspot_index) : nullptr);
    SetViewOffset(position.view_offset);
}
