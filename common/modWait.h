#pragma once
// The "busy" indication (the hourglass pointer) as a service, so code
// without windows can say that it is busy and code with windows shows it.
// Begin and End nest: each Begin is ended by exactly one End.
class IWaitIndicator {
 public:
  virtual ~IWaitIndicator() = default;
  virtual void BeginWait() = 0;
  virtual void EndWait() = 0;
};

namespace modWait {
// The installed indicator, else the program's default (the wait pointer in
// a program with windows), else one that shows nothing.
IWaitIndicator& Indicator();
// nullptr goes back to the default. The caller keeps ownership.
void SetIndicator(IWaitIndicator* indicator);
// What a program with windows installs once as its default.
void SetDefaultIndicator(IWaitIndicator* indicator);
}  // namespace modWait

// Shows the wait while it lives, through the indicator of its creation.
class clsWaitScope {
 public:
  clsWaitScope() : m_indicator(modWait::Indicator()) { m_indicator.BeginWait(); }
  ~clsWaitScope() { m_indicator.EndWait(); }
  clsWaitScope(const clsWaitScope&) = delete;
  clsWaitScope& operator=(const clsWaitScope&) = delete;

 private:
  IWaitIndicator& m_indicator;
};
