// The service of trapped keys between two steps of a program. The console
// and the file layer call it; the keyboard provides it. It sits apart from
// the keyboard so that the screen and the file layer need nothing else of
// the keyboard.
#pragma once

namespace kalvo {

/// Whatever must be polled between two steps of a program. Every console
/// and file call of the platform calls ServiceTraps, a DIR file scan
/// millions of times, so the call itself is a counter and only every Nth
/// call looks for keys.
class TrapService {
 public:
  virtual ~TrapService() = default;
  /// Between two steps of a program: runs the handlers of trapped keys
  /// that have arrived, looking only on every Nth call.
  void ServiceTraps() {
    if (++calls_since_service_ >= service_interval_) ServiceNow();
  }
  /// Looks for trapped keys now.
  virtual void ServiceNow() = 0;
  /// Makes ServiceTraps look only on every `calls`th call. The real
  /// platform uses a small interval (a trap still fires within
  /// microseconds); tests keep 1, so a key pressed after N services is
  /// seen at the Nth.
  void SetServiceInterval(int calls) { service_interval_ = calls < 1 ? 1 : calls; }

 protected:
  int service_interval_ = 1;
  int calls_since_service_ = 0;
};

}  // namespace kalvo
