// AAX_IParameter and AAX_CParameter<T> (T = bool, int32_t, double): one host-visible parameter
// with an identifier, names, value and default of type T, and owned clones of a taper and a
// display delegate. While an automation delegate is attached, a value set here is only
// requested from the host (touch, set-value request, release); the host's answer reaches
// UpdateNormalizedValue, which alone stores. Host values are clamped to 0..1 and a NaN is
// ignored before a taper sees them. No lock: the effect's callers serialise access.
#pragma once

#include <cstdint>
#include <cstring>
#include <iterator>
#include <map>
#include <memory>
#include <type_traits>

#include "aax/aax_automation_delegate.h"
#include "aax/aax_display_delegates.h"
#include "aax/aax_string.h"
#include "aax/aax_taper_delegates.h"

// AAX_CParameter, the implementation shown, answers a typed getter or setter with false when the
// requested type is not its own T; it does not convert between types.
class AAX_IParameter {
 public:
  virtual ~AAX_IParameter() = default;
  virtual const char* Identifier() const = 0;
  virtual void SetName(const AAX_CString& name) = 0;
  virtual const AAX_CString& Name() const = 0;
  virtual void AddShortenedName(const AAX_IString& name) = 0;
  virtual const AAX_CString& ShortenedName(int32_t maxLength) const = 0;
  virtual void ClearShortenedNames() = 0;
  virtual bool Automatable() const = 0;
  virtual void SetAutomationDelegate(AAX_IAutomationDelegate* delegate) = 0;
  virtual void Touch() = 0;
  virtual void Release() = 0;
  virtual void SetNormalizedValue(double normalized) = 0;
  virtual double GetNormalizedValue() const = 0;
  virtual void SetNormalizedDefaultValue(double normalized) = 0;
  virtual double GetNormalizedDefaultValue() const = 0;
  virtual void SetToDefaultValue() = 0;
  virtual void SetNumberOfSteps(uint32_t steps) = 0;
  virtual uint32_t NumberOfSteps() const = 0;
  virtual uint32_t StepValue() const = 0;
  virtual void SetStepValue(uint32_t step) = 0;
  virtual bool GetValueStringOfLength(int32_t maxLength, AAX_CString* out) const = 0;
  virtual bool GetValueString(AAX_CString* out) const = 0;
  virtual bool GetNormalizedValueFromString(const AAX_CString& text, double* normalized) const = 0;
  virtual bool GetStringFromNormalizedValueOfLength(double normalized, int32_t maxLength, AAX_CString& out) const = 0;
  virtual bool GetStringFromNormalizedValue(double normalized, AAX_CString& out) const = 0;
  virtual bool SetValueFromString(const AAX_CString& text) = 0;
  virtual bool GetValueAsBool(bool* out) const = 0;
  virtual bool GetValueAsInt32(int32_t* out) const = 0;
  virtual bool GetValueAsFloat(float* out) const = 0;
  virtual bool GetValueAsDouble(double* out) const = 0;
  virtual bool GetValueAsString(AAX_IString* out) const = 0;
  virtual bool SetValueWithBool(bool value) = 0;
  virtual bool SetValueWithInt32(int32_t value) = 0;
  virtual bool SetValueWithFloat(float value) = 0;
  virtual bool SetValueWithDouble(double value) = 0;
  virtual bool SetValueWithString(const AAX_IString& value) = 0;
  virtual void SetType(int32_t type) = 0;
  virtual int32_t Type() const = 0;
  virtual void SetOrientation(int32_t orientation) = 0;
  virtual int32_t Orientation() const = 0;
  // A delegate of another value type than the parameter's is ignored.
  virtual void SetTaperDelegate(const AAX_ITaperDelegateBase& taper, bool preserveRealValue) = 0;
  virtual void SetDisplayDelegate(const AAX_IDisplayDelegateBase& display) = 0;
  virtual void UpdateNormalizedValue(double normalized) = 0;
};

template <typename T>
class AAX_CParameter final : public AAX_IParameter {
  static_assert(std::is_same_v<T, bool> || std::is_same_v<T, int32_t> || std::is_same_v<T, double>, "bool, int32_t or double");

 public:
  // No automation delegate exists yet when the constructor runs, so the closing SetValue stores
  // the default at once. needNotify_ starts true, so the value is stored even when the default
  // equals the zero-initialised value_.
  AAX_CParameter(const char* identifier, const AAX_CString& name, T defaultValue, const AAX_ITaperDelegate<T>& taper,
                 const AAX_IDisplayDelegate<T>& display, bool automatable)
      : name_(name), automatable_(automatable), defaultValue_(defaultValue) {
    // The taper's clone stays owned here until the display's is made: either may throw.
    std::unique_ptr<AAX_ITaperDelegate<T>> ownedTaper(taper.Clone());
    display_ = display.Clone();
    // The taper's clone is released into taper_ only after display_->Clone has returned, so a
    // throwing display clone cannot leak it.
    taper_ = ownedTaper.release();
    size_t n = 0;  // at most 31 characters
    if (identifier)
      for (; n < sizeof identifier_ - 1 && identifier[n]; ++n) identifier_[n] = identifier[n];
    identifier_[n] = '\0';
    SetValue(defaultValue);
  }
  AAX_CParameter(const AAX_CParameter&) = delete;
  AAX_CParameter& operator=(const AAX_CParameter&) = delete;
  // The parameter unregisters from the delegate before the clones are freed, so the delegate does
  // not keep this identifier after the object is gone.
  ~AAX_CParameter() override {
    if (automation_) automation_->UnregisterParameter(identifier_);
    automation_ = nullptr;
    delete taper_;
    delete display_;
  }

  const char* Identifier() const override { return identifier_; }
  void SetName(const AAX_CString& name) override { name_ = name; }
  const AAX_CString& Name() const override { return name_; }
  // Shortened names are keyed by their length. A second name of the same length replaces the
  // first.
  void AddShortenedName(const AAX_IString& name) override { shortenedNames_[name.Length()] = AAX_CString(name.Get()); }
  // With shortened names of lengths 4 and 8 and a 12-character name: maxLength 6 gives the
  // 4-character one, 3 gives the 4-character one too, because it is the shortest, and 12 or more
  // gives the full name. A negative maxLength or an empty map also gives the full name.
  const AAX_CString& ShortenedName(int32_t maxLength) const override {
    if (maxLength < 0 || shortenedNames_.empty() || static_cast<uint32_t>(maxLength) >= name_.Length()) return name_;
    auto it = shortenedNames_.upper_bound(static_cast<uint32_t>(maxLength));  // first one too long
    if (it == shortenedNames_.begin()) return it->second;                   // all too long: the shortest
    return std::prev(it)->second;
  }
  void ClearShortenedNames() override { shortenedNames_.clear(); }
  bool Automatable() const override { return automatable_; }

  // The old delegate is unregistered before the switch. Passing null detaches the parameter, and
  // SetValue then stores values directly.
  void SetAutomationDelegate(AAX_IAutomationDelegate* delegate) override {
    if (automation_) automation_->UnregisterParameter(identifier_);
    automation_ = delegate;
    if (automation_) automation_->RegisterParameter(identifier_);
  }
  void Touch() override {
    if (automation_) automation_->PostTouchRequest(identifier_);
  }
  void Release() override {
    if (automation_) automation_->PostReleaseRequest(identifier_);
  }

  // This goes through SetValue, so with a delegate attached it only posts a request and leaves
  // value_ unchanged until the host answers.
  void SetNormalizedValue(double normalized) override {
    if (normalized != normalized) return;  // NaN: nothing to set
    SetValue(taper_->NormalizedToReal(AAX_ClampNormalized(normalized)));
  }
  double GetNormalizedValue() const override { return taper_->RealToNormalized(value_); }
  // Only the default changes; the current value is untouched. The default is passed through the
  // taper's ConstrainRealValue before it is kept.
  void SetNormalizedDefaultValue(double normalized) override {
    if (normalized != normalized) return;
    defaultValue_ = taper_->ConstrainRealValue(taper_->NormalizedToReal(AAX_ClampNormalized(normalized)));
  }
  double GetNormalizedDefaultValue() const override { return taper_->RealToNormalized(defaultValue_); }
  void SetToDefaultValue() override { SetValue(defaultValue_); }

  void SetNumberOfSteps(uint32_t steps) override { steps_ = steps; }
  uint32_t NumberOfSteps() const override { return steps_; }
  // The normalized value is rounded to the nearest step. With 5 steps, last is 4; a normalized
  // value of 0.6 gives 0.6/0.25+0.5 = 2.9, which truncates to step 2. Fewer than 2 steps always
  // gives 0.
  uint32_t StepValue() const override {
    const uint32_t steps = NumberOfSteps();
    if (steps < 2) return 0;
    const double last = static_cast<double>(steps - 1);
    double x = GetNormalizedValue() / (1.0 / last) + 0.5;
    if (!(x > 0.0)) x = 0.0;  // NaN too
    if (x > last) x = last;
    return static_cast<uint32_t>(x);
  }
  // With 5 steps, step 3 maps to 0.75. Step 9 gives 2.25, which is clamped to 1.0. Fewer than 2
  // steps changes nothing.
  void SetStepValue(uint32_t step) override {
    const uint32_t steps = NumberOfSteps();
    if (steps < 2) return;
    SetNormalizedValue(AAX_ClampNormalized((1.0 / static_cast<double>(steps - 1)) * static_cast<double>(step)));
  }

  bool GetValueStringOfLength(int32_t maxLength, AAX_CString* out) const override {
    return display_->ValueToStringOfLength(value_, maxLength, out);
  }
  bool GetValueString(AAX_CString* out) const override { return display_->ValueToString(value_, out); }
  // *normalized is written before the range check, so a false result for a parsed value outside
  // the taper's range can still come with a normalized value filled in.
  bool GetNormalizedValueFromString(const AAX_CString& text, double* normalized) const override {
    T parsed{};
    if (!display_->StringToValue(text, &parsed)) return false;
    if (normalized) *normalized = taper_->RealToNormalized(parsed);
    return !(parsed > taper_->GetMaximumValue() || parsed < taper_->GetMinimumValue());
  }
  // out is filled before the range check, so a false result here can still leave a string in out.
  bool GetStringFromNormalizedValueOfLength(double normalized, int32_t maxLength, AAX_CString& out) const override {
    const T real = taper_->NormalizedToReal(AAX_ClampNormalized(normalized));
    if (!display_->ValueToStringOfLength(real, maxLength, &out)) return false;
    return taper_->GetMinimumValue() <= real && real <= taper_->GetMaximumValue();
  }
  bool GetStringFromNormalizedValue(double normalized, AAX_CString& out) const override {
    const T real = taper_->NormalizedToReal(AAX_ClampNormalized(normalized));
    if (!display_->ValueToString(real, &out)) return false;
    return taper_->GetMinimumValue() <= real && real <= taper_->GetMaximumValue();
  }
  // There is no range check here. SetValue clamps the taper position, and the value finally stored
  // is whatever the taper maps that position back to.
  bool SetValueFromString(const AAX_CString& text) override {
    T parsed{};
    if (!display_->StringToValue(text, &parsed)) return false;
    SetValue(parsed);
    return true;
  }

  // GetAs and SetAs succeed only when the requested type is T. The float and string variants
  // always report false.
  bool GetValueAsBool(bool* out) const override { return GetAs<bool>(out); }
  bool GetValueAsInt32(int32_t* out) const override { return GetAs<int32_t>(out); }
  bool GetValueAsFloat(float*) const override { return false; }
  bool GetValueAsDouble(double* out) const override { return GetAs<double>(out); }
  bool GetValueAsString(AAX_IString*) const override { return false; }
  bool SetValueWithBool(bool value) override { return SetAs<bool>(value); }
  bool SetValueWithInt32(int32_t value) override { return SetAs<int32_t>(value); }
  bool SetValueWithFloat(float) override { return false; }
  bool SetValueWithDouble(double value) override { return SetAs<double>(value); }
  bool SetValueWithString(const AAX_IString&) override { return false; }

  void SetType(int32_t type) override { type_ = type; }
  int32_t Type() const override { return type_; }
  void SetOrientation(int32_t orientation) override { orientation_ = orientation; }
  int32_t Orientation() const override { return orientation_; }

  // A taper of another value type fails the dynamic_cast and is ignored.
  void SetTaperDelegate(const AAX_ITaperDelegateBase& taper, bool preserveRealValue) override {
    const auto* typed = dynamic_cast<const AAX_ITaperDelegate<T>*>(&taper);
    if (!typed) return;
    // The old position is read before the swap, while the old taper is still in place.
    const double oldNormalized = GetNormalizedValue();
    // The clone is made before the old taper is deleted, so a throwing Clone leaves the old taper
    // in place.
    AAX_ITaperDelegate<T>* clone = typed->Clone();
    delete taper_;
    taper_ = clone;
    // needNotify_ forces the next UpdateNormalizedValue to store and post even if the real value
    // compares equal.
    needNotify_ = true;
    if (preserveRealValue) {
      // This keeps the real value and re-requests it at the new taper's position. With a delegate
      // attached, that is only a request to the host.
      SetValue(value_);
    } else {
      // This keeps the old position and stores directly whatever real value the new taper gives
      // for it, posting it without a set-value request.
      UpdateNormalizedValue(oldNormalized);
    }
  }
  void SetDisplayDelegate(const AAX_IDisplayDelegateBase& display) override {
    const auto* typed = dynamic_cast<const AAX_IDisplayDelegate<T>*>(&display);
    if (!typed) return;
    AAX_IDisplayDelegate<T>* clone = typed->Clone();
    delete display_;
    display_ = clone;
    // Only the text conversion changes, and the unchanged current position is posted to the
    // delegate.
    if (automation_) automation_->PostCurrentValue(identifier_, GetNormalizedValue());
  }

  // The host's answer is stored only if it differs from value_ (an exact == comparison, including
  // for double) or if needNotify_ is set. The clamped position x is what gets posted.
  void UpdateNormalizedValue(double normalized) override {
    if (normalized != normalized) return;  // a NaN from the host changes nothing
    const double x = AAX_ClampNormalized(normalized);
    const T real = taper_->NormalizedToReal(x);
    if (!needNotify_ && real == value_) return;
    value_ = real;
    if (automation_) automation_->PostCurrentValue(identifier_, x);
    needNotify_ = false;
  }

  // Plug-in side: requested from the host with a delegate, stored at once without one.
  void SetValue(T value) {
    double normalized = taper_->RealToNormalized(value);
    // The host-facing position is clamped only after the NaN check, because clamping a NaN would
    // not give a usable position.
    if (normalized != normalized) return;  // no position for a NaN: nothing to request or store
    normalized = AAX_ClampNormalized(normalized);
    if (automation_) {
      Touch();
      automation_->PostSetValueRequest(identifier_, normalized);
      Release();
    } else {
      needNotify_ = true;
      UpdateNormalizedValue(normalized);
    }
  }
  T GetValue() const { return value_; }
  T GetDefaultValue() const { return defaultValue_; }

 private:
  template <typename U>
  bool GetAs(U* out) const {
    // if constexpr compiles the assignment only when U is T, so no conversion between the types is
    // ever generated.
    if constexpr (std::is_same_v<T, U>) {
      if (!out) return false;
      *out = value_;
      return true;
    } else {
      (void)out;
      return false;
    }
  }
  template <typename U>
  bool SetAs(U value) {
    if constexpr (std::is_same_v<T, U>) {
      SetValue(value);
      return true;
    } else {
      (void)value;
      return false;
    }
  }

  // This buffer holds 31 characters plus the terminating NUL, and it is filled in the constructor.
  char identifier_[32] = {};
  AAX_CString name_;
  // The key is each shortened name's length, which keeps the names sorted by length for the
  // upper_bound lookup in ShortenedName.
  std::map<uint32_t, AAX_CString> shortenedNames_;
  bool automatable_;
  // StepValue and SetStepValue use this count; below 2 they do nothing.
  uint32_t steps_ = 128;
  int32_t type_ = 1;
  int32_t orientation_ = 0;
  AAX_ITaperDelegate<T>* taper_ = nullptr;
  AAX_IDisplayDelegate<T>* display_ = nullptr;
  AAX_IAutomationDelegate* automation_ = nullptr;
  // This starts true so the first store posts even when the value equals value_'s zero initial
  // state.
  bool needNotify_ = true;
  T value_{};
  T defaultValue_;
};
