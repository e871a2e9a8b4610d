/*
 * Describes ad objects to the class tables as named members that can be read at run time. A
 * MemberTable gathers one reader per member; a reader looks through the holder when it is asked,
 * so it gives the ad's present state and copes with a holder that is still empty. Each typeDescOf
 * specialisation builds its description once, on the first call, and returns a reference to that
 * same static afterwards.
 */
#include "game/ads/ad_object_desc.h"

#include "platform/ads/ad_position.h"

#include <deque>
#include <functional>
#include <string>

namespace rl {
namespace {

// The member table of a place that holds an ad object (a shared pointer or a plain pointer). Each
// member reads `none` while the place holds nothing.
template <class Holder>
class MemberTable {
public:
    explicit MemberTable(std::string name) {
        m_info.name = name;
        m_desc.name = std::move(name);
        m_desc.kind = TypeDesc::Kind::Record;
        m_desc.cls = &m_info;
    }

    // Adds one read-only member and returns the table, so that calls can be chained. `read` is
    // copied into the getter, which outlives this call.
    template <class Read>
    MemberTable& member(std::string name, Read read) {
        // Growing a deque at its end moves no existing element, so the `&d` stored in the field
        // list below stays valid as more members are added.
        TypeDesc& d = m_members.emplace_back();
        // Copied here, because the name is moved away into the field record below.
        d.name = name;
        d.kind = TypeDesc::Kind::Scalar;
        d.get = [read](const void* place) {
            const Holder& holder = *static_cast<const Holder*>(place);
            return holder ? Value(read(*holder)) : Value();
        };
        // The member is read from the holder itself.
        m_info.fields.push_back(FieldInfo{std::move(name), &d, [](void* place) { return place; }});
        return *this;
    }

    const TypeDesc& desc() const { return m_desc; }

private:
    ClassInfo m_info;
    TypeDesc m_desc;
    std::deque<TypeDesc> m_members;  // stable addresses
};

// Both full-screen ad types offer these four calls under the same names, so generic lambdas serve
// an interstitial and the rewarded video alike.
template <class Holder>
MemberTable<Holder> fullScreenTable(std::string name) {
    MemberTable<Holder> table(std::move(name));
    table.member("loaded", [](const auto& ad) { return ad.isLoaded(); })
        .member("loads", [](const auto& ad) { return ad.loads(); })
        .member("shows", [](const auto& ad) { return ad.shows(); })
        .member("unitId", [](const auto& ad) { return ad.unitId(); });
    return table;
}

}  // namespace

template <>
const TypeDesc& typeDescOf<std::shared_ptr<ads::BannerView>>() {
    static const MemberTable<std::shared_ptr<ads::BannerView>> table = [] {
        MemberTable<std::shared_ptr<ads::BannerView>> t("BannerView");
        t.member("visible", [](const ads::BannerView& b) { return b.visible(); })
            .member("loaded", [](const ads::BannerView& b) { return b.isLoaded(); })
            .member("loads", [](const ads::BannerView& b) { return b.loads(); })
            .member("position",
                    [](const ads::BannerView& b) { return std::string(ads::adPositionName(b.position())); })
            .member("width", [](const ads::BannerView& b) { return b.size().width; })
            .member("height", [](const ads::BannerView& b) { return b.size().height; })
            .member("unitId", [](const ads::BannerView& b) { return b.unitId(); });
        return t;
    }();
    return table.desc();
}

template <>
const TypeDesc& typeDescOf<std::shared_ptr<ads::Interstitial>>() {
    static const auto table = fullScreenTable<std::shared_ptr<ads::Interstitial>>("Interstitial");
    return table.desc();
}

template <>
const TypeDesc& typeDescOf<ads::RewardBasedVideo*>() {
    static const auto table = fullScreenTable<ads::RewardBasedVideo*>("RewardBasedVideo");
    return table.desc();
}

template <>
const TypeDesc& typeDescOf<ads::AdRequest>() {
    static const ClassInfo info = [] {
        ClassInfo i;
        i.name = "AdRequest";
        return i;
    }();
    static const TypeDesc desc = [] {
        TypeDesc d;
        d.name = "AdRequest";
        d.kind = TypeDesc::Kind::Record;
        d.cls = &info;
        return d;
    }();
    return desc;
}

}  // namespace rl
