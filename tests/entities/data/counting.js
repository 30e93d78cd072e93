function onInitialize() { scriptComponent.owningEntity.initialized += 1 }
function onUpdate() { scriptComponent.owningEntity.updates += 1 }
function twice(value) { return value * 2 }
