#pragma once

#include "engine/gui/text/HtmlEntity.h"
#include "engine/gui/text/HtmlTextCache.h"

/// Marks a jump of the pen within a line, after which the text must start a new run. It takes no room.
class fcCacheFlush : public fcHtmlEntity {
public:
    fcCacheFlush() : fcHtmlEntity(nullptr, eKind::Other) {}

    int32_t Width() const override { return 0; }
    std::unique_ptr<fcHtmlEntity> Clone() const override { return std::make_unique<fcCacheFlush>(*this); }
    void Render(const FcRect<int>&, int32_t) override { fcHtmlTextCache::Instance().Flush(); }
};
