#pragma once
// How the class tables (and so the scenario runner) see the ad network objects the facade holds:
// a banner view answers `visible`, `loaded`, `loads`, `position`, `width`, `height` and `unitId`;
// an interstitial or the rewarded video `loaded`, `loads`, `shows` and `unitId`. A field that holds
// no object (a placement never created) reaches nothing, so its members read `none`.

#include "platform/ads/ad_request.h"
#include "platform/ads/banner_view.h"
#include "platform/ads/interstitial.h"
#include "platform/ads/reward_based_video.h"
#include "platform/engine/type_desc.h"

#include <memory>

namespace rl {

template <>
const TypeDesc& typeDescOf<std::shared_ptr<ads::BannerView>>();
template <>
const TypeDesc& typeDescOf<std::shared_ptr<ads::Interstitial>>();
template <>
const TypeDesc& typeDescOf<ads::RewardBasedVideo*>();
// An ad request: an empty record (the game sends empty requests only).
template <>
const TypeDesc& typeDescOf<ads::AdRequest>();

}  // namespace rl
