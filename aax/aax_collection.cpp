/*
 * Wraps the host's collection object. The constructor adds a reference to the host and creates the
 * collection through it. Each setter forwards to that object, or answers kAaxNoHostObject when
 * creation gave none. Descriptors and property maps made here are kept until destruction, which
 * frees them before releasing the collection and then the host.
 */
#include "aax/aax_collection.h"

#include <new>
#include <utility>

#include "aax/aax_host_object.h"

AAX_VCollection::AAX_VCollection(IACFUnknown* host) : host_(host) {
  if (host_) host_->AddRef();
  collection_ = aax_host::Create<AAX_IACFCollection>(host_, kClsidCollection, kIidCollection);
}

AAX_VCollection::~AAX_VCollection() {
  // The owned wrappers go first, before the collection and host references they were made from are
  // released.
  descriptors_.clear();
  propertyMaps_.Clear();
  aax_host::Release(collection_);
  aax_host::Release(host_);
}

AAX_IEffectDescriptor* AAX_VCollection::NewDescriptor() {
  std::unique_ptr<AAX_VEffectDescriptor> made(new (std::nothrow) AAX_VEffectDescriptor(host_));
  descriptors_.push_back(std::move(made));  // recorded even when null
  return descriptors_.back().get();
}

AAX_Result AAX_VCollection::AddEffect(const char* effectId, AAX_IEffectDescriptor* descriptor) {
  // A null descriptor is refused here before its HostObject would be called.
  if (!collection_ || !descriptor) return kAaxNoHostObject;
  return collection_->AddEffect(effectId, descriptor->HostObject());
}

AAX_Result AAX_VCollection::SetManufacturerName(const char* name) {
  return collection_ ? collection_->SetManufacturerName(name) : kAaxNoHostObject;
}

AAX_Result AAX_VCollection::AddPackageName(const char* name) {
  return collection_ ? collection_->AddPackageName(name) : kAaxNoHostObject;
}

AAX_Result AAX_VCollection::SetPackageVersion(uint32_t version) {
  return collection_ ? collection_->SetPackageVersion(version) : kAaxNoHostObject;
}

AAX_IPropertyMap* AAX_VCollection::NewPropertyMap() { return propertyMaps_.New(host_); }

AAX_Result AAX_VCollection::SetProperties(AAX_IPropertyMap* properties) {
  return collection_ ? collection_->SetProperties(AAX_HostObjectOf(properties)) : kAaxNoHostObject;
}
