#pragma once
// Thrown by CDataExchange::Fail; UpdateData catches it and reports FALSE.

namespace mfc_detail {

struct ExchangeFailure {};

}  // namespace mfc_detail
