// Stands in for a folder that has no sources yet, so that its library exists for the layers above.
