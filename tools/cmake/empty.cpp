// Stands in for a layer that has no sources yet, so its library target still exists.
