#pragma once

// The employment statuses (基本表.状态) the system itself knows: in service
// and the four leave kinds. Each is a personnel library (lists::
// personnelLibraries() holds their table); a new installation lists them in
// 在职状态表, and the leave kinds in 离职类别表.

namespace pelora::data::status {

inline constexpr char16_t InService[] = u"在职";
inline constexpr char16_t Retired[] = u"退休";
inline constexpr char16_t Resigned[] = u"请辞";
inline constexpr char16_t Seconded[] = u"外调";
inline constexpr char16_t UnpaidLeave[] = u"停薪留职";

} // namespace pelora::data::status
