/*
 * Maps the outcome text of a coupon reply to a CouponOutcome; whatever does not fit becomes the
 * default answer, Unreadable with prize 0.
 */
#include "game/online/CouponAnswer.h"

#include <string>

namespace game::online {

CouponAnswer readCouponAnswer(const nlohmann::json& body) {
    if (!body.is_object()) return {};
    const auto outcome = body.find("outcome");
    if (outcome == body.end() || !outcome->is_string()) return {};
    const auto& name = outcome->get_ref<const std::string&>();
    if (name == "redeemed") {
        const auto prize = body.find("prize");
        // A prize sent as 100.0 or as a text is no integer to the JSON library and makes the
        // answer Unreadable.
        if (prize == body.end() || !prize->is_number_integer()) return {};
        const auto amount = prize->get<std::int64_t>();
        if (amount < 1 || amount > kMaxCouponPrize) return {};
        return {CouponOutcome::Redeemed, amount};
    }
    if (name == "already_redeemed") return {CouponOutcome::AlreadyRedeemed, 0};
    if (name == "not_found" || name == "ended" || name == "used_up") return {CouponOutcome::NoCoupon, 0};
    return {};
}

}  // namespace game::online
